/*
 * Reduces each step's gathered pairs to a sorted, duplicate-free set and finds the new ones.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>

namespace sf {

void TriggerContacts::End() {
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    entered_.clear();
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(entered_));
    // Now previous_ holds this step's sorted pairs, which the next difference and IsTouching's
    // binary search need.
    previous_.swap(current_);
}

void TriggerContacts::Forget(uint32_t slot) {
    // Erasing keeps the remaining pairs in order.
    std::erase_if(previous_, [slot](Key k) { return First(k) == slot || Second(k) == slot; });
}

bool TriggerContacts::IsTouching(uint32_t a, uint32_t b) const {
    return std::binary_search(previous_.begin(), previous_.end(), MakeKey(a, b));
}

}  // namespace sf
