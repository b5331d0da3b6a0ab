#pragma once

namespace sf {

/// Holds run-time state of a component that a copy must not inherit: copying (as cloning a
/// template does) gives a default-constructed value, moving keeps the value.
template <class T>
struct FreshOnCopy : T {
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) : T() {}
    FreshOnCopy& operator=(const FreshOnCopy&) {
        static_cast<T&>(*this) = T();
        return *this;
    }
    FreshOnCopy(FreshOnCopy&&) = default;
    FreshOnCopy& operator=(FreshOnCopy&&) = default;
};

}  // namespace sf
