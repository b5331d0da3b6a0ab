#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

namespace sf {

class Component;
class RoutineScheduler;

/// Identifies a started routine; stale once the routine has ended or been stopped.
struct RoutineHandle {
    uint32_t index = 0;  // 1-based record index, 0 = none
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Waits: `co_await sf::WaitForSeconds(s)` (scaled game time), `co_await sf::NextFrame{}`,
/// `co_await sf::EndOfFrame{}`, `co_await sf::NextFixedStep{}`, `co_await handle` (another
/// routine's end) and `co_await SomeRoutine()` (runs a nested routine to its end; stopping the
/// outer routine stops it too).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};

/// The return type of a routine body. Frames come from a per-thread free list, so starting and
/// resuming routines allocates nothing once the pool is warm.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    struct SecondsAwaiter;
    struct PhaseAwaiter;
    struct JoinAwaiter;
    struct NestedAwaiter;

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t record = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);

        SecondsAwaiter await_transform(WaitForSeconds w);
        PhaseAwaiter await_transform(NextFrame);
        PhaseAwaiter await_transform(EndOfFrame);
        PhaseAwaiter await_transform(NextFixedStep);
        JoinAwaiter await_transform(RoutineHandle h);
        NestedAwaiter await_transform(Routine&& r);
    };

    enum class Phase : uint8_t { Frame, EndOfFrame, FixedStep };

    struct SecondsAwaiter {
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };
    struct PhaseAwaiter {
        Phase phase;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };
    struct JoinAwaiter {
        RoutineHandle target;
        bool await_ready() const noexcept;
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
        RoutineScheduler* scheduler;
    };
    struct NestedAwaiter {
        Handle child;  // owned until the scheduler adopts it
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace sf
