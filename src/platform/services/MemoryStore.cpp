/*
 * Looks strings up in an ordered map and counts each write, even one that stores the value a key
 * already has.
 */
#include "platform/services/MemoryStore.h"

namespace sf {

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(defaultValue);
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    ++writes_;
    return true;
}

}  // namespace sf
