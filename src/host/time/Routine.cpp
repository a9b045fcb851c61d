/*
 * Runs coroutines on game time. Start takes over a routine's frame and runs it to its first wait,
 * where the awaiter calls Suspend to record the innermost handle and the kind of wait in the state
 * tCurrent points at. RunDue resumes what has come due, and RunEndOfFrame the end-of-frame waits.
 * Stopping only marks states; Sweep then frees marked or finished ones that are not executing.
 * Time::Advance has to come before RunDue, which skips routines that suspended in the current
 * frame.
 */
#include "host/time/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "host/platform/Log.h"
#include "host/time/Clock.h"

namespace host {

enum class WaitKind { Running, Seconds, Frame, EndOfFrame, Until };

// resumePoint equals top until a nested routine waits; then it names the nested frame, so resuming
// goes straight there while top still owns the outermost one.
struct RoutineState {
    uint64_t id = 0;
    const void* owner = nullptr;
    std::coroutine_handle<Routine::promise_type> top;  // owned
    std::coroutine_handle<> resumePoint;               // the innermost suspended frame
    WaitKind wait = WaitKind::Running;
    double until = 0;
    uint64_t suspendedFrame = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool stopRequested = false;
    bool running = false;
};

namespace {
// The routine being resumed on this thread; waits attach themselves to it.
thread_local RoutineState* tCurrent = nullptr;

void Suspend(std::coroutine_handle<> h, WaitKind kind) {
    if (tCurrent == nullptr) {
        Log::Error("[Routine] A routine waited outside the scheduler; it will never resume.");
        return;
    }
    tCurrent->resumePoint = h;
    tCurrent->wait = kind;
    tCurrent->suspendedFrame = Time::FrameCount();
}
}  // namespace

// A nested routine hands control straight to its continuation; only one without a continuation
// marks the state done, and the no-op handle returns control to Resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    if (auto next = h.promise().continuation) return next;
    if (tCurrent != nullptr) tCurrent->done = true;
    return std::noop_coroutine();
}

// Logging without rethrowing lets the frame go on to its final suspend point, so a throwing
// routine ends like one that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine threw: ") + e.what(), "");
    } catch (...) {
        Log::Exception("Routine threw an unknown exception", "");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    Suspend(h, WaitKind::Seconds);
    if (tCurrent != nullptr) tCurrent->until = Time::Now() + seconds;
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    Suspend(h, WaitKind::Frame);
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    Suspend(h, WaitKind::EndOfFrame);
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    Suspend(h, WaitKind::Until);
    if (tCurrent != nullptr) tCurrent->predicate = predicate;
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.IsValid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner;
    state->top = routine.Release();
    state->resumePoint = state->top;
    // The state is on the heap and flagged running during Resume, so ref stays valid when the
    // first step starts or stops routines.
    RoutineState& ref = *state;
    states_.push_back(std::move(state));
    Resume(ref);
    RoutineHandle handle{ref.id};
    Sweep();
    return handle;
}

void RoutineScheduler::Resume(RoutineState& state) {
    // A routine can start another from its own body; restoring the pointer makes its later waits
    // attach to its own state again.
    RoutineState* previous = tCurrent;
    tCurrent = &state;
    state.running = true;
    state.wait = WaitKind::Running;
    state.resumePoint.resume();
    state.running = false;
    tCurrent = previous;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : states_) {
        if (s->id == handle.id) s->stopRequested = true;
    }
    Sweep();
}

void RoutineScheduler::StopAllOwnedBy(const void* owner) {
    for (auto& s : states_) {
        if (s->owner == owner) s->stopRequested = true;
    }
    Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& s : states_) s->stopRequested = true;
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& s : states_) {
        if (s->id == handle.id) return !s->done && !s->stopRequested;
    }
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& s : states_) n += (!s->done && !s->stopRequested) ? 1 : 0;
    return n;
}

// Frames that are still executing cannot be destroyed; they go once they suspend.
void RoutineScheduler::Sweep() {
    // Handles are gathered here and destroyed after erase_if is done, so a nested Sweep finds
    // states_ whole and without these entries.
    std::vector<std::coroutine_handle<Routine::promise_type>> dead;
    std::erase_if(states_, [&](const std::unique_ptr<RoutineState>& s) {
        if (s->running || !(s->done || s->stopRequested)) return false;
        dead.push_back(s->top);
        return true;
    });
    // Destroying a frame may destroy objects whose destructors stop other routines.
    for (auto h : dead) h.destroy();
}

void RoutineScheduler::RunDue() {
    const double now = Time::Now();
    const uint64_t frame = Time::FrameCount();
    // Walk by id so routines started during the pass wait for the next one.
    std::vector<uint64_t> ids;
    ids.reserve(states_.size());
    for (auto& s : states_) ids.push_back(s->id);
    for (uint64_t id : ids) {
        auto it = std::find_if(states_.begin(), states_.end(), [&](auto& s) { return s->id == id; });
        // A routine resumed earlier in this pass may have stopped this one, and Stop sweeps at
        // once.
        if (it == states_.end()) continue;
        RoutineState& s = **it;
        if (s.done || s.stopRequested || s.running || s.suspendedFrame >= frame) continue;
        bool due = false;
        switch (s.wait) {
            case WaitKind::Frame:
                due = true;
                break;
            case WaitKind::Seconds:
                // The slack absorbs rounding in summed frame times: with until at 1.0, a now of
                // 0.9999999995 is due.
                due = now + 1e-9 >= s.until;
                break;
            case WaitKind::Until:
                due = !s.predicate || s.predicate();
                break;
            default:
                break;
        }
        if (due) Resume(s);
    }
    Sweep();
}

// Infinity means no live routine; minus infinity means one whose wait has no known time, so the
// next frame must run. Otherwise it is the earliest end: waits until 3 and 5 give 3.
double RoutineScheduler::NextWake() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& s : states_) {
        if (s->done || s->stopRequested) continue;
        if (s->wait != WaitKind::Seconds) return -std::numeric_limits<double>::infinity();
        next = std::min(next, s->until);
    }
    return next;
}

// Without a suspendedFrame check, a wait begun in this frame's RunDue ends in the same frame. The
// ids are taken first, so a routine that waits for the end of frame again is not resumed twice.
void RoutineScheduler::RunEndOfFrame() {
    std::vector<uint64_t> ids;
    for (auto& s : states_)
        if (s->wait == WaitKind::EndOfFrame) ids.push_back(s->id);
    for (uint64_t id : ids) {
        auto it = std::find_if(states_.begin(), states_.end(), [&](auto& s) { return s->id == id; });
        if (it == states_.end()) continue;
        RoutineState& s = **it;
        if (s.done || s.stopRequested || s.running || s.wait != WaitKind::EndOfFrame) continue;
        Resume(s);
    }
    Sweep();
}

}  // namespace host
