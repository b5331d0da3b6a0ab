/*
 * Connects coroutines to the scheduler. await_transform turns each awaited value into an awaiter,
 * whose await_suspend files the routine's record with the scheduler found in its promise. Both
 * promise fields must therefore be set before a routine first waits.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/FramePool.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace sf {

void* Routine::promise_type::operator new(std::size_t size) { return FramePool::Allocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) {
    FramePool::Deallocate(p, size);
}

void Routine::promise_type::unhandled_exception() {
    // Errors never cross frames: the routine ends here and the game goes on.
    try {
        // Rethrows the exception in flight so the handlers can tell its type; returning normally
        // then leads to the final suspend point.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] ended by an unknown exception");
    }
}

Routine::SecondsAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    return {w.seconds};
}
Routine::PhaseAwaiter Routine::promise_type::await_transform(NextFrame) { return {Phase::Frame}; }
Routine::PhaseAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    return {Phase::EndOfFrame};
}
Routine::PhaseAwaiter Routine::promise_type::await_transform(NextFixedStep) {
    return {Phase::FixedStep};
}
Routine::JoinAwaiter Routine::promise_type::await_transform(RoutineHandle h) {
    // The scheduler is copied in because await_ready gets no coroutine handle to find it through.
    return {h, scheduler};
}
Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& r) {
    return {r.Release()};
}

void Routine::SecondsAwaiter::await_suspend(Handle h) {
    h.promise().scheduler->WaitSeconds(h.promise().record, seconds);
}
void Routine::PhaseAwaiter::await_suspend(Handle h) {
    h.promise().scheduler->WaitPhase(h.promise().record, phase);
}
// A target that is no longer running lets the caller continue without suspending.
bool Routine::JoinAwaiter::await_ready() const noexcept { return !scheduler->IsRunning(target); }
bool Routine::JoinAwaiter::await_suspend(Handle h) {
    // Returning false resumes the caller at once.
    return h.promise().scheduler->WaitJoin(h.promise().record, target);
}
bool Routine::NestedAwaiter::await_suspend(Handle h) {
    // The exchange empties child, so the awaiter no longer refers to the routine it hands over.
    return h.promise().scheduler->StartNested(h.promise().record, std::exchange(child, {}));
}

}  // namespace sf
