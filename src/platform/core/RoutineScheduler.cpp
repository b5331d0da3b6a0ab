#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"

namespace sf {

RoutineScheduler::RoutineScheduler() {
    // Free records in table order, as a growing table would hand them out.
    records_.reserve(kRecordsUpFront);
    for (size_t i = 0; i < kRecordsUpFront; ++i) {
        Record& r = records_.emplace_back();
        r.joiners.reserve(kJoinersUpFront);
        r.nextFree = i + 1 < kRecordsUpFront ? static_cast<uint32_t>(i + 2) : 0;
    }
    firstFree_ = 1;
    for (auto* list :
         {&frameWaits_, &frameScratch_, &endWaits_, &endScratch_, &fixedWaits_, &fixedScratch_})
        list->reserve(kWaitsUpFront);
}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 1; i <= records_.size(); ++i)
        if (rec(i).used && rec(i).handle)
            rec(i).handle.destroy();
}

uint32_t RoutineScheduler::Allocate(Component* owner, Routine::Handle h, uint32_t parent) {
    uint32_t index;
    if (firstFree_ != 0) {
        index = firstFree_;
        firstFree_ = rec(index).nextFree;
    } else {
        records_.emplace_back().joiners.reserve(kJoinersUpFront);
        index = static_cast<uint32_t>(records_.size());
    }
    Record& r = rec(index);
    r.handle = h;
    r.owner = owner;
    r.parent = parent;
    r.child = 0;
    r.used = true;
    r.running = false;
    r.stopRequested = false;
    r.joiners.clear();
    h.promise().scheduler = this;
    h.promise().record = index;
    ++live_;
    return index;
}

void RoutineScheduler::LinkOwner(uint32_t index) {
    Record& r = rec(index);
    r.ownerPrev = 0;
    r.ownerNext = r.owner->routineHead_;
    if (r.ownerNext)
        rec(r.ownerNext).ownerPrev = index;
    r.owner->routineHead_ = index;
}

void RoutineScheduler::UnlinkOwner(uint32_t index) {
    Record& r = rec(index);
    if (r.ownerPrev)
        rec(r.ownerPrev).ownerNext = r.ownerNext;
    else if (r.owner->routineHead_ == index)
        r.owner->routineHead_ = r.ownerNext;
    if (r.ownerNext)
        rec(r.ownerNext).ownerPrev = r.ownerPrev;
    r.ownerPrev = r.ownerNext = 0;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    const uint32_t index = Allocate(owner, h, 0);
    LinkOwner(index);
    const RoutineHandle handle{index, rec(index).generation};
    Resume(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index == 0 || handle.index > records_.size())
        return false;
    const Record& r = rec(handle.index);
    return r.used && r.generation == handle.generation && !r.stopRequested;
}

void RoutineScheduler::Resume(uint32_t index) {
    Routine::Handle h = rec(index).handle;
    rec(index).running = true;
    ++rec(index).serial;
    h.resume();
    // The table may have grown while the body ran: look the record up again.
    Record& r = rec(index);
    r.running = false;
    if (r.stopRequested) {
        Free(index, false);
    } else if (h.done()) {
        Free(index, true);
    }
}

void RoutineScheduler::Free(uint32_t index, bool completed) {
    if (const uint32_t child = rec(index).child) {
        // Only reached for stops: a completed routine has no child left.
        rec(index).child = 0;
        rec(child).parent = 0;
        rec(child).stopRequested = true;
        if (!rec(child).running)
            Free(child, false);  // a running one is freed after its resume
    }
    Record& self = rec(index);
    const uint32_t parent = self.parent;
    if (parent == 0 && self.owner)
        UnlinkOwner(index);
    if (parent && rec(parent).child == index)
        rec(parent).child = 0;
    self.handle.destroy();
    self.handle = {};
    self.used = false;
    self.parent = 0;
    ++self.generation;
    --live_;

    // Whoever waited for this routine's end goes on now. The record joins the free list only
    // afterwards, so nothing started meanwhile can take it over.
    if (!self.joiners.empty()) {
        std::vector<RoutineHandle> joiners;
        joiners.swap(self.joiners);
        for (RoutineHandle j : joiners)
            if (IsRunning(j) && !rec(j.index).running)
                Resume(j.index);
        // Nobody can join a freed record, so its list is still empty: hand the capacity back.
        joiners.clear();
        rec(index).joiners.swap(joiners);
    }
    if (parent) {
        Record& p = rec(parent);
        if (p.used && !p.running) {
            if (p.stopRequested)
                Free(parent, false);
            else if (completed)
                Resume(parent);  // a running parent started this child and goes on by itself
        }
    }
    rec(index).nextFree = firstFree_;
    firstFree_ = index;
}

void RoutineScheduler::RequestStop(uint32_t index) {
    // Mark the whole chain of nested routines. What is on the stack now is freed when its
    // resume returns; the rest goes at once (Free takes the chain down with it).
    bool anyRunning = false;
    for (uint32_t c = index; c; c = rec(c).child) {
        rec(c).stopRequested = true;
        anyRunning |= rec(c).running;
    }
    if (!anyRunning)
        Free(index, false);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle))
        return;
    RequestStop(handle.index);
}

void RoutineScheduler::StopAll(Component* owner) {
    while (uint32_t index = owner->routineHead_) {
        if (rec(index).stopRequested) {
            // Still on the stack; unlink now so the loop ends, it is freed after its resume.
            UnlinkOwner(index);
            rec(index).owner = nullptr;
            continue;
        }
        RequestStop(index);
        if (owner->routineHead_ == index) {
            UnlinkOwner(index);
            rec(index).owner = nullptr;
        }
    }
}

RoutineScheduler::Entry RoutineScheduler::MakeEntry(uint32_t index, double until) const {
    const Record& r = rec(index);
    return {index, r.generation, r.serial, frame_, until};
}

bool RoutineScheduler::Valid(const Entry& e) const {
    const Record& r = rec(e.record);
    return r.used && r.generation == e.generation && r.serial == e.serial && !r.stopRequested;
}

void RoutineScheduler::WaitSeconds(uint32_t record, float seconds) {
    frameWaits_.push_back(MakeEntry(record, time_ + seconds));
}

void RoutineScheduler::WaitPhase(uint32_t record, Routine::Phase phase) {
    switch (phase) {
        case Routine::Phase::Frame:
            frameWaits_.push_back(MakeEntry(record, -1.0));
            break;
        case Routine::Phase::EndOfFrame:
            endWaits_.push_back(MakeEntry(record, 0));
            break;
        case Routine::Phase::FixedStep:
            fixedWaits_.push_back(MakeEntry(record, 0));
            break;
    }
}

bool RoutineScheduler::WaitJoin(uint32_t record, RoutineHandle target) {
    if (!IsRunning(target) || target.index == record)
        return false;
    rec(target.index).joiners.push_back({record, rec(record).generation});
    return true;
}

bool RoutineScheduler::StartNested(uint32_t record, Routine::Handle h) {
    const uint32_t child = Allocate(rec(record).owner, h, record);
    rec(record).child = child;
    const uint32_t generation = rec(child).generation;
    Resume(child);
    const bool childAlive = rec(child).used && rec(child).generation == generation;
    // Suspend while the child runs on, or when this routine was stopped meanwhile.
    return childAlive || rec(record).stopRequested;
}

void RoutineScheduler::ResumeList(std::vector<Entry>& live, std::vector<Entry>& scratch,
                                  bool checkFrame) {
    scratch.clear();
    scratch.swap(live);  // waits added while resuming go to `live` for a later pass
    size_t kept = 0;
    for (size_t i = 0; i < scratch.size(); ++i) {
        const Entry e = scratch[i];
        if (!Valid(e))
            continue;
        const bool due = !checkFrame || (e.frame < frame_ && e.until <= time_ + 1e-6);
        if (due) {
            Resume(e.record);
        } else {
            scratch[kept++] = e;
        }
    }
    scratch.resize(kept);
    scratch.insert(scratch.end(), live.begin(), live.end());
    live.swap(scratch);
    scratch.clear();
}

void RoutineScheduler::Rebase(int64_t frames, double seconds) {
    for (std::vector<Entry>* list : {&frameWaits_, &endWaits_, &fixedWaits_})
        for (Entry& e : *list)
            e.frame = static_cast<uint64_t>(static_cast<int64_t>(e.frame) + frames);
    // Only waits for a time have one (a wait for the next frame has none).
    for (Entry& e : frameWaits_)
        if (e.until >= 0.0)
            e.until += seconds;
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeList(frameWaits_, frameScratch_, true);
}
void RoutineScheduler::ResumeEndOfFrameWaits() {
    ResumeList(endWaits_, endScratch_, false);
}
void RoutineScheduler::ResumeFixedStepWaits() {
    ResumeList(fixedWaits_, fixedScratch_, false);
}

}  // namespace sf
