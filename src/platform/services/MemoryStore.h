#pragma once
#include <map>
#include <string>

#include "platform/services/KeyValueStore.h"

namespace sf {

/// A store that keeps its values in memory for the life of the object: runs that must leave
/// the player's files alone (headless runs without a profile, tests) use it.
class MemoryStore final : public KeyValueStore {
public:
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    bool SetString(std::string_view key, std::string_view value) override;

    size_t writeCount() const { return writes_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
    size_t writes_ = 0;
};

}  // namespace sf
