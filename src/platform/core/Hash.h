#pragma once
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace sf {

/// A 64-bit FNV-1a hash built up piece by piece. It is stable across machines and builds, so
/// its values may be stored in files and compared between runs; it guards against accidents
/// (damaged files, diverging matches), not against someone who means to forge a value.
class Hasher {
public:
    static constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;

    Hasher& AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= kPrime;
        }
        return *this;
    }
    Hasher& Add(std::string_view text) { return AddBytes(text.data(), text.size()); }
    /// Text followed by its length, so that ("ab", "c") and ("a", "bc") differ.
    Hasher& AddField(std::string_view text) {
        Add(text);
        return AddValue(static_cast<uint64_t>(text.size()));
    }
    /// The value's bytes in little-endian order whatever the machine; floats bit for bit.
    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> Hasher& AddValue(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            return AddValue(static_cast<uint8_t>(value ? 1 : 0));
        } else if constexpr (std::is_enum_v<T>) {
            return AddValue(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
            return AddValue(std::bit_cast<Bits>(value));
        } else {
            using U = std::make_unsigned_t<T>;
            const U u = static_cast<U>(value);
            for (size_t i = 0; i < sizeof(T); ++i) {
                const auto byte = static_cast<unsigned char>(u >> (8 * i));
                AddBytes(&byte, 1);
            }
            return *this;
        }
    }

    uint64_t value() const { return value_; }

private:
    uint64_t value_ = kOffsetBasis;
};

/// The hash of a run of bytes.
inline uint64_t HashBytes(std::string_view bytes) {
    return Hasher().Add(bytes).value();
}

/// Sixteen lower-case hexadecimal digits.
inline std::string HashText(uint64_t hash) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

}  // namespace sf
