#pragma once
// A background job on its own thread, and the component that watches it from the main thread.
//
// The thread runs Begin() once, then DoWork() until Stop() is asked, then marks the job stopped
// and calls OnStopped on the worker thread. WorkerRunner notices the stop within a frame and hands
// the worker to its finished callback on the main thread.
//
// The destructor asks the job to stop and joins the thread. A subclass whose DoWork uses its own
// members must see the thread end before those members go: call StopAndJoin() in its destructor.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "host/scene/Component.h"

namespace Larkspur {

class Worker {
public:
    Worker() = default;
    virtual ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs on the worker thread right after the job is marked stopped.
    std::function<void()> OnStopped;

    bool Stopping() const;
    bool Stopped() const;
    float Progress() const;

    // Main thread: the thread notices before its next unit of work.
    void Stop();
    // Stop, then wait for the thread to end (a no-op from the worker thread itself).
    void StopAndJoin();

    // Starts the thread; a second call only logs a warning.
    virtual void StartWorker();

protected:
    // One unit of work.
    virtual void DoWork() = 0;
    // Set-up, once, on the worker thread before the first unit.
    virtual void Begin() = 0;
    virtual void SetStopped();
    void SetProgress(float progress);

    // The thread body.
    void Run();

private:
    mutable std::mutex stopLock_;
    mutable std::mutex progressLock_;
    bool stopping_ = false;
    bool stopped_ = false;
    float progress_ = 0;
    std::thread thread_;
};

class WorkerRunner : public host::Component {
public:
    using FinishedCallback = std::function<void(Worker& worker)>;

    // Makes a "worker" object with a runner for `worker` and starts the job.
    static WorkerRunner* StartWorker(std::shared_ptr<Worker> worker, FinishedCallback finishedCallback);
    // The same on an existing runner.
    void Run(std::shared_ptr<Worker> worker, FinishedCallback finishedCallback);

protected:
    void Update() override;

private:
    std::shared_ptr<Worker> worker_;
    FinishedCallback finishedCallback_;
};

}  // namespace Larkspur
