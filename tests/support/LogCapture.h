/*
 * Holds the level and text of each message in order of arrival; Clear lets a test check only what
 * is logged afterwards.
 */
#pragma once
// Captures every log line written while it lives, for assertions on exact texts.
#include <string>
#include <vector>

#include "host/platform/Log.h"

namespace testsupport {

struct LogLine {
    host::LogLevel level;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // A copy would share handle_, so both destructors would unsubscribe it, while the callback
    // would still fill only the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(host::LogLevel level) const;
    bool Contains(const std::string& text) const;
    bool Contains(host::LogLevel level, const std::string& text) const;
    size_t Count(const std::string& text) const;
    void Clear() { lines_.clear(); }

private:
    int handle_;
    std::vector<LogLine> lines_;
};

}  // namespace testsupport
