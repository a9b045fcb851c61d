#include "host/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace host {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextHandle = 1;
    bool echo = false;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view message, std::string_view stackTrace) {
    Write(LogLevel::Exception, message, stackTrace);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view stackTrace) {
    std::string line(text), stack(stackTrace);
    std::vector<Listener> listeners;
    bool echo;
    {
        std::lock_guard lock(State().mutex);
        listeners.reserve(State().listeners.size());
        for (auto& [handle, fn] : State().listeners) listeners.push_back(fn);
        echo = State().echo;
    }
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    // Listeners are called outside the lock so that a listener may log or unsubscribe.
    for (auto& fn : listeners) fn(level, line, stack);
}

int Log::Subscribe(Listener listener) {
    std::lock_guard lock(State().mutex);
    int handle = State().nextHandle++;
    State().listeners.emplace_back(handle, std::move(listener));
    return handle;
}

void Log::Unsubscribe(int handle) {
    std::lock_guard lock(State().mutex);
    auto& ls = State().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it) {
        if (it->first == handle) {
            ls.erase(it);
            return;
        }
    }
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

}  // namespace host
