#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace sf {

/// Case-insensitive ASCII comparison, for names typed into scripts and binding files.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

/// Index of `name` in a table of names, ignoring case.
inline std::optional<size_t> FindName(std::span<const std::string_view> names,
                                      std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoreCase(names[i], name))
            return i;
    return std::nullopt;
}

}  // namespace sf
