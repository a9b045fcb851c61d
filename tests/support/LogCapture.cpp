/*
 * Records log messages from construction to destruction, in the order they arrive, and answers
 * questions about them by exact comparison of the whole text.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace testsupport {

LogCapture::LogCapture() {
    // The callback holds this object's address, so the object must stay in place while subscribed.
    // The third argument is not kept.
    handle_ = host::Log::Subscribe([this](host::LogLevel level, const std::string& text, const std::string&) {
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    // Ends the subscription before the lines are destroyed, so no later message reaches a dead
    // object.
    host::Log::Unsubscribe(handle_);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(host::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(const std::string& text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(host::LogLevel level, const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](auto& l) { return l.level == level && l.text == text; });
}

size_t LogCapture::Count(const std::string& text) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.text == text; }));
}

}  // namespace testsupport
