#pragma once
// An asynchronous operation of the push service: running until the service ends it as
// completed (with a result), faulted (with an error text) or canceled. Copies share one state.
// The service ends tasks on the main thread, and continuations run there and then; one added
// after the end runs at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace host {

enum class PushTaskStatus : int32_t { Running = 0, Completed = 1, Faulted = 2, Canceled = 3 };

template <class Result = std::monostate>
class PushTask {
public:
    using Continuation = std::function<void(const PushTask&)>;

    PushTask() : state_(std::make_shared<State>()) {}

    PushTaskStatus Status() const { return state_->status; }
    // Ended in any way.
    bool IsCompleted() const { return state_->status != PushTaskStatus::Running; }
    bool IsFaulted() const { return state_->status == PushTaskStatus::Faulted; }
    bool IsCanceled() const { return state_->status == PushTaskStatus::Canceled; }
    const std::string& Error() const { return state_->error; }
    // The default value until the task has completed.
    const Result& GetResult() const { return state_->result; }

    void ContinueWithOnMainThread(Continuation then) const {
        if (!then) return;
        if (IsCompleted()) {
            then(*this);
            return;
        }
        state_->continuations.push_back(std::move(then));
    }

    // For the service. A task ends once; later calls are ignored.
    void Complete(Result result = {}) {
        if (IsCompleted()) return;
        state_->result = std::move(result);
        End(PushTaskStatus::Completed);
    }
    // Taken by value and moved in; the check misreads the move inside a template.
    void Fail(std::string error) {  // NOLINT(performance-unnecessary-value-param)
        if (IsCompleted()) return;
        state_->error = std::move(error);
        End(PushTaskStatus::Faulted);
    }
    void Cancel() {
        if (!IsCompleted()) End(PushTaskStatus::Canceled);
    }

private:
    struct State {
        PushTaskStatus status = PushTaskStatus::Running;
        Result result{};
        std::string error;
        std::vector<Continuation> continuations;
    };

    void End(PushTaskStatus status) {
        state_->status = status;
        auto pending = std::move(state_->continuations);
        state_->continuations.clear();
        for (auto& then : pending) then(*this);
    }

    std::shared_ptr<State> state_;
};

}  // namespace host
