#include "platform/core/Object.h"

#include <deque>

namespace sf {
namespace {
// Objects live on one thread (each simulation world runs on its own), so the slot table is
// per thread and needs no lock. Slots are reused through a free list and never returned.
struct SlotTable {
    std::deque<detail::Slot> slots;
    uint32_t firstFree = 0;  // 1-based index into slots, 0 = none

    detail::Slot* Acquire(Object* o) {
        detail::Slot* s;
        if (firstFree != 0) {
            s = &slots[firstFree - 1];
            firstFree = s->nextFree;
        } else {
            slots.emplace_back();
            s = &slots.back();
            s->index = static_cast<uint32_t>(slots.size() - 1);
        }
        s->nextFree = 0;
        s->object = o;
        return s;
    }
    void Release(detail::Slot* s) {
        s->object = nullptr;
        ++s->generation;
        s->nextFree = firstFree;
        firstFree = s->index + 1;
    }
};
thread_local SlotTable table;
thread_local CloneContext* activeClone = nullptr;
}  // namespace

Object::Object() : slot_(table.Acquire(this)), generation_(slot_->generation) {}
Object::Object(const Object&) : Object() {}
Object::~Object() { table.Release(slot_); }

CloneContext::CloneContext() : previous_(activeClone) { activeClone = this; }
CloneContext::~CloneContext() { activeClone = previous_; }
CloneContext* CloneContext::Active() { return activeClone; }

void CloneContext::Resolve() {
    for (RefBase* ref : refs_) {
        Object* target = ref->object();
        auto it = map_.find(target);
        if (it != map_.end()) *ref = RefBase(it->second);
    }
    refs_.clear();
}

}  // namespace sf
