#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sf {

/// The set of touching collider pairs from one physics step to the next, by collider slot.
/// Each step the touching pairs are gathered again; pairs not touching in the previous step are
/// "entered". Sorted vectors, reused from step to step, so a step allocates nothing once the
/// vectors have grown.
class TriggerContacts {
public:
    using Key = uint64_t;
    static Key MakeKey(uint32_t a, uint32_t b) {
        return a < b ? (Key(a) << 32) | b : (Key(b) << 32) | a;
    }
    static uint32_t First(Key k) { return static_cast<uint32_t>(k >> 32); }
    static uint32_t Second(Key k) { return static_cast<uint32_t>(k & 0xFFFFFFFFu); }

    /// Room for `pairs` touching pairs.
    void Reserve(size_t pairs) {
        previous_.reserve(pairs);
        current_.reserve(pairs);
        entered_.reserve(pairs);
    }
    /// Starts gathering the pairs touching in this step.
    void Begin() { current_.clear(); }
    /// A pair touching in this step (any order, duplicates allowed).
    void Add(uint32_t a, uint32_t b) {
        if (a != b)
            current_.push_back(MakeKey(a, b));
    }
    /// Ends the step: entered() holds the pairs that were not touching in the previous step.
    void End();
    /// Forgets every pair of a slot (its collider left the world), so a later contact in that
    /// slot is new again.
    void Forget(uint32_t slot);

    const std::vector<Key>& entered() const { return entered_; }
    const std::vector<Key>& touching() const { return previous_; }
    bool IsTouching(uint32_t a, uint32_t b) const;

private:
    std::vector<Key> previous_;
    std::vector<Key> current_;
    std::vector<Key> entered_;
};

}  // namespace sf
