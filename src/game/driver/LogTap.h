#pragma once
// Collects every log line (from any thread) until the next state dump takes them.
#include <mutex>
#include <string>
#include <vector>

#include "host/platform/Log.h"

namespace Larkspur::Tanglewire {

class LogTap {
public:
    struct Entry {
        host::LogLevel level;
        std::string text;
    };

    LogTap();
    ~LogTap();
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    // The lines written since the last call, oldest first.
    std::vector<Entry> Take();

private:
    int handle_;
    std::mutex mutex_;
    std::vector<Entry> lines_;
};

}  // namespace Larkspur::Tanglewire
