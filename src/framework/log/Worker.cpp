/*
 * Runs a job on its own thread and reports its end from a scene component. The thread calls Begin
 * once, repeats DoWork until a stop is requested, then sets the stopped flag; WorkerRunner polls
 * that flag in Update, calls the finished callback and destroys its own node.
 */
#include "framework/log/Worker.h"

#include "host/platform/Log.h"
#include "host/platform/Platform.h"
#include "host/scene/Scene.h"

namespace Larkspur {

Worker::~Worker() {
    StopAndJoin();
}

bool Worker::Stopping() const {
    std::lock_guard lock(stopLock_);
    return stopping_;
}

bool Worker::Stopped() const {
    std::lock_guard lock(stopLock_);
    return stopped_;
}

float Worker::Progress() const {
    std::lock_guard lock(progressLock_);
    return progress_;
}

void Worker::SetProgress(float value) {
    std::lock_guard lock(progressLock_);
    progress_ = value;
}

void Worker::Stop() {
    std::lock_guard lock(stopLock_);
    stopping_ = true;
}

void Worker::StopAndJoin() {
    Stop();
    // A worker thread calling this only requests the stop, since a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void Worker::StartWorker() {
    if (thread_.joinable()) {
        host::Log::Warning("[Worker] The worker has already been started.");
        return;
    }
    thread_ = std::thread([this] { Run(); });
}

void Worker::Run() {
    Begin();
    while (!Stopping()) DoWork();
    SetStopped();
}

void Worker::SetStopped() {
    {
        std::lock_guard lock(stopLock_);
        stopped_ = true;
    }
    // Called on the worker thread with the lock released, so the callback may use Stop or Stopped.
    // The flag is already set, so the runner may report the end while this is still running.
    if (OnStopped) OnStopped();
    host::Platform::Wake();  // its runner looks at it on the next frame
}

WorkerRunner* WorkerRunner::StartWorker(std::shared_ptr<Worker> worker, FinishedCallback finishedCallback) {
    host::Scene* scene = host::Scene::Current();
    if (scene == nullptr) {
        host::Log::Error("[WorkerRunner] There is no scene to watch the worker from.");
        return nullptr;
    }
    auto* runner = scene->CreateNode("worker")->AddComponent<WorkerRunner>();
    runner->Run(std::move(worker), std::move(finishedCallback));
    return runner;
}

void WorkerRunner::Run(std::shared_ptr<Worker> job, FinishedCallback callback) {
    if (!job) {
        host::Log::Warning("[WorkerRunner] No worker to run.");
        return;
    }
    worker_ = std::move(job);
    finishedCallback_ = std::move(callback);
    worker_->StartWorker();
}

void WorkerRunner::Update() {
    if (!worker_ || !worker_->Stopped()) return;
    // The local owner keeps the worker alive through the callback, and the emptied member stops a
    // later Update from reporting twice.
    std::shared_ptr<Worker> done = std::move(worker_);
    worker_.reset();
    if (finishedCallback_) finishedCallback_(*done);
    GetScene().Destroy(&GetNode());
}

}  // namespace Larkspur
