/*
 * Passes save texts from the calling thread to a worker through one slot, waiting_, guarded by
 * mutex_. Submit fills the slot and signals wake_; Loop empties it, writes with the lock released
 * and signals idle_. WriteNow waits for that signal before it writes on the caller's thread. Both
 * routes end in Write, which records the text in written_ once it is on disk.
 */
#include "framework/save/SaveWriter.h"

#include <utility>

#include "framework/save/AtomicFile.h"

namespace Larkspur {

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so Loop cannot test the flag, miss the notification and then sleep
        // through the join.
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::Submit(std::string path, Text text) {
#if TW_SINGLE_THREADED
    std::string error;
    if (!Write(path, text, error)) {
        std::lock_guard lock(mutex_);
        failure_ = error;
    }
#else
    {
        std::lock_guard lock(mutex_);
        waiting_.emplace(std::move(path), std::move(text));
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
#endif
}

bool SaveWriter::WriteNow(const std::string& path, const Text& text, std::string& error) {
    {
        std::unique_lock lock(mutex_);
        waiting_.reset();
        idle_.wait(lock, [this] { return !busy_; });
        // Compares contents, not pointers, so an equal text built anew also skips the write.
        if (written_ && *written_ == *text) return true;  // the file holds it already
    }
    return Write(path, text, error);
}

SaveWriter::Text SaveWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void SaveWriter::SetWritten(Text text) {
    std::lock_guard lock(mutex_);
    written_ = std::move(text);
}

std::optional<std::string> SaveWriter::TakeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void SaveWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
        if (stopping_) return;
        auto [path, text] = std::move(*waiting_);
        waiting_.reset();
        // Raised before the lock is released; otherwise WriteNow could find the slot empty while a
        // write is still running.
        busy_ = true;
        lock.unlock();
        std::string error;
        const bool ok = Write(path, text, error);
        lock.lock();
        if (!ok) failure_ = error;
        busy_ = false;
        idle_.notify_all();
    }
}

bool SaveWriter::Write(const std::string& path, const Text& text, std::string& error) {
    if (!WriteFileAtomically(path, *text, error)) return false;
    std::lock_guard lock(mutex_);
    written_ = text;
    return true;
}

}  // namespace Larkspur
