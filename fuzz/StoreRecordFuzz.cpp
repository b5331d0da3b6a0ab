// The store's record decoder: any bytes are refused or opened without a crash, a hang or a
// leak, nothing unsealed opens, and whatever is sealed opens back to itself.
//
// The first byte picks the case: even, the rest is a record file to open; odd, the rest is a
// key name, a 0 byte and a value to seal and open again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/StoreKey.h"
#include "platform/services/StoreRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sf::store_record;
    static const sf::StoreKey key = sf::StoreKey::Generate();
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        // Without the key nobody forges a record that opens.
        if (Open(key, "data_1", rest).ok())
            std::abort();
        return 0;
    }
    const size_t split = rest.find('\0');
    const std::string_view name = rest.substr(0, split);
    const std::string_view value = split == std::string_view::npos ? "" : rest.substr(split + 1);
    const std::string record = Seal(key, name, value);
    const Opened opened = Open(key, name, record);
    if (!opened.ok() || opened.value != value)
        std::abort();
    // A record cut short or changed anywhere never opens.
    if (Open(key, name, std::string_view(record).substr(0, record.size() - 1)).ok())
        std::abort();
    std::string changed = record;
    changed[data[0] % changed.size()] ^= 0x40;
    if (Open(key, name, changed).ok())
        std::abort();
    return 0;
}
