#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace sf {

/// Runs the routines of one engine. Each routine has a record in a reusable table; waits are
/// kept in lists that keep their capacity, so steady play allocates nothing here.
class RoutineScheduler {
public:
    /// Makes the records and the wait lists of a busy match up front.
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` on `owner` and runs its body up to the first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    /// Stops the routine and the routines it waits on; silent, and a no-op for stale handles.
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return live_; }

    /// The frame counter and scaled time that waits are measured against.
    void SetTime(uint64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    /// Moves every wait by `frames` frames and `seconds` seconds, with the clock they are
    /// measured against: a wait has as long left afterwards as before.
    void Rebase(int64_t frames, double seconds);
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();
    void ResumeFixedStepWaits();

    // Called from the awaiters of a running routine.
    void WaitSeconds(uint32_t record, float seconds);
    void WaitPhase(uint32_t record, Routine::Phase phase);
    /// Returns false when the target has already ended (the caller goes on at once).
    bool WaitJoin(uint32_t record, RoutineHandle target);
    /// Starts a nested routine; returns false when it ended at once and the caller goes on.
    bool StartNested(uint32_t record, Routine::Handle child);

private:
    struct Record {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t serial = 0;  // bumps on every resume, so old wait entries read stale
        uint32_t parent = 0;
        uint32_t child = 0;
        uint32_t ownerPrev = 0;
        uint32_t ownerNext = 0;
        uint32_t nextFree = 0;
        bool used = false;
        bool running = false;
        bool stopRequested = false;
        std::vector<RoutineHandle> joiners;
    };
    struct Entry {
        uint32_t record;
        uint32_t generation;
        uint32_t serial;
        uint64_t frame;
        double until;
    };

    /// Records and waits made room for up front; beyond, the table and lists grow and keep
    /// their room.
    static constexpr size_t kRecordsUpFront = 256;
    static constexpr size_t kWaitsUpFront = 256;
    /// Joiners a new record has room for.
    static constexpr size_t kJoinersUpFront = 2;

    uint32_t Allocate(Component* owner, Routine::Handle h, uint32_t parent);
    void Resume(uint32_t index);
    void Free(uint32_t index, bool completed);
    void RequestStop(uint32_t index);
    bool Valid(const Entry& e) const;
    Entry MakeEntry(uint32_t index, double until) const;
    void ResumeList(std::vector<Entry>& live, std::vector<Entry>& scratch, bool checkFrame);
    void LinkOwner(uint32_t index);
    void UnlinkOwner(uint32_t index);
    Record& rec(uint32_t index) { return records_[index - 1]; }
    const Record& rec(uint32_t index) const { return records_[index - 1]; }

    std::vector<Record> records_;
    uint32_t firstFree_ = 0;
    size_t live_ = 0;
    std::vector<Entry> frameWaits_, frameScratch_;
    std::vector<Entry> endWaits_, endScratch_;
    std::vector<Entry> fixedWaits_, fixedScratch_;
    uint64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace sf
