/*
 * Keeps parsed documents in one process-wide table keyed by hash, next to a queue that remembers
 * the order of arrival. Every access takes the mutex, and Trim, which expects it to be held, drops
 * entries from the front of the queue until the text fits the limit. Find does not move an entry
 * back, so age counts from arrival, not from last use.
 */
#include "platform/resources/ParsedContentCache.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sf::ParsedContentCache {
namespace {

struct Entry {
    std::string bytes;
    std::shared_ptr<const Json> document;
};

struct Cache {
    std::mutex mutex;
    std::unordered_map<uint64_t, Entry> byHash;
    std::deque<uint64_t> order;  // oldest first
    // Equals the summed text size of all entries; each change to byHash must adjust it.
    size_t bytes = 0;
    size_t limit = kDefaultLimit;

    void Trim() {
        while (bytes > limit && !order.empty()) {
            if (auto it = byHash.find(order.front()); it != byHash.end()) {
                bytes -= it->second.bytes.size();
                byHash.erase(it);
            }
            order.pop_front();
        }
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Json> Find(uint64_t hash, std::string_view bytes) {
    Cache& c = TheCache();
    const std::lock_guard lock(c.mutex);
    const auto it = c.byHash.find(hash);
    // Different texts can share a hash, so the text itself decides.
    if (it == c.byHash.end() || it->second.bytes != bytes)
        return nullptr;
    return it->second.document;
}

void Add(uint64_t hash, std::string_view bytes, std::shared_ptr<const Json> document) {
    if (!document)
        return;
    Cache& c = TheCache();
    const std::lock_guard lock(c.mutex);
    // Storing it would make Trim throw out everything, this entry included.
    if (bytes.size() > c.limit)
        return;
    auto [it, added] = c.byHash.try_emplace(hash);
    if (!added) {
        // Another thread parsed the same bytes first, or other bytes share the hash: the
        // newer ones take the place, in the older one's turn to go.
        if (it->second.bytes == bytes)
            return;
        c.bytes -= it->second.bytes.size();
    } else {
        // Only a new hash is queued, so each has one place in the order.
        c.order.push_back(hash);
    }
    it->second.bytes.assign(bytes);
    it->second.document = std::move(document);
    c.bytes += bytes.size();
    c.Trim();
}

void SetLimit(size_t bytes) {
    Cache& c = TheCache();
    const std::lock_guard lock(c.mutex);
    c.limit = bytes;
    c.Trim();
}

size_t limit() {
    Cache& c = TheCache();
    const std::lock_guard lock(c.mutex);
    return c.limit;
}

size_t keptBytes() {
    Cache& c = TheCache();
    const std::lock_guard lock(c.mutex);
    return c.bytes;
}

}  // namespace sf::ParsedContentCache
