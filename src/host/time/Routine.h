#pragma once
// Routines: step sequences on C++20 coroutines that resume on a later frame or after a wait.
//
//   host::Routine Blink(Image* image) {
//       while (true) { image->color.a = 0; co_await host::WaitForSeconds{0.5f}; ... }
//   }
//   handle = component->StartRoutine(Blink(image));
//
// A started routine runs at once up to its first wait, like a plain call. Waits are counted in
// game time. `co_await OtherRoutine()` runs the other routine to its end first. A routine
// belongs to the component that started it and ends with it (destroyed or deactivated).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/time/Coroutine.h"

namespace host {

struct RoutineState;

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the awaiting one, up to its end.
    struct Awaiter {
        std::coroutine_handle<promise_type> inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) noexcept {
            inner.promise().continuation = outer;
            return inner;
        }
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {handle_}; }
    Awaiter operator co_await() && noexcept { return {handle_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    std::coroutine_handle<promise_type> handle_;
};

// Resume once at least `seconds` of game time have passed (never in the same frame).
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resume in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resume at the end of the current frame, after every update and routine.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resume in the first routine pass (from the next frame on) where the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Handle of a started routine; 0 is "none".
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs the routines of one scene. Owners are opaque keys (the starting component).
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const void* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // The frame loop: due waits (seconds, next frame, predicates), then end-of-frame waits.
    void RunDue();
    void RunEndOfFrame();
    // When a resting loop must run the next routine pass: the earliest timed wait in game
    // time, -infinity when a routine waits for the next frame or a condition, +infinity when
    // none waits.
    double NextWake() const;

private:
    void Resume(RoutineState& state);
    void Sweep();
    std::vector<std::unique_ptr<RoutineState>> states_;
    uint64_t nextId_ = 1;
};

}  // namespace host
