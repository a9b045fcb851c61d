/*
 * Subscribes to the log for the object's lifetime and appends lines under a mutex; Take swaps the
 * buffer out under the same mutex, so each line is handed over once.
 */
#include "game/driver/LogTap.h"

namespace Larkspur::Tanglewire {

LogTap::LogTap() {
    handle_ = host::Log::Subscribe([this](host::LogLevel level, const std::string& text, const std::string&) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, text});
    });
}

LogTap::~LogTap() {
    host::Log::Unsubscribe(handle_);
}

std::vector<LogTap::Entry> LogTap::Take() {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    out.swap(lines_);
    return out;
}

}  // namespace Larkspur::Tanglewire
