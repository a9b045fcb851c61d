#pragma once
// The engine's log: three levels plus exceptions, and a notification of every message.
// Safe to call from any thread; listeners run on the thread that logged.
#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error", "exception"

class Log {
public:
    using Listener = std::function<void(LogLevel level, const std::string& text, const std::string& stack)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view message, std::string_view stackTrace);
    static void Write(LogLevel level, std::string_view text, std::string_view stackTrace = {});

    // Returns a handle for Unsubscribe.
    static int Subscribe(Listener listener);
    // Once this returns the listener is never called again and no other thread is inside it, so
    // what it captured may be destroyed. (A listener may unsubscribe itself; its own call goes on.)
    static void Unsubscribe(int handle);

    // Echo every line to standard error (the desktop build turns this on).
    static void SetEcho(bool echo);
};

}  // namespace host
