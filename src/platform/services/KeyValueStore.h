#pragma once
#include <string>
#include <string_view>

namespace sf {

/// A settings store of text values by key. Reads never fail: a missing or unreadable value
/// gives the default. A write that cannot be made is logged and reported as false, and the
/// value stored before stays.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace sf
