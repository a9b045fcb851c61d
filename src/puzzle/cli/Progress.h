#pragma once
// A progress bar on standard error for long runs, drawn only when standard error is a terminal
// (so logs and pipes stay clean) and at most a few times a second.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace Larkspur::Tanglewire {

class ProgressBar {
public:
    ProgressBar(std::string label, int total)
        : label_(std::move(label)), total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressBar() { Finish(); }

    void Update(int done) {
        if (!shown_ || total_ <= 0) return;
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        constexpr int width = 30;
        const int filled = static_cast<int>(static_cast<long long>(done) * width / total_);
        std::fprintf(stderr, "\r%s [%s%s] %d/%d", label_.c_str(),
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total_);
        std::fflush(stderr);
        drawn_ = true;
    }

    void Finish() {
        if (!drawn_) return;
        std::fprintf(stderr, "\n");
        drawn_ = false;
    }

private:
    std::string label_;
    int total_;
    bool shown_;
    bool drawn_ = false;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace Larkspur::Tanglewire
