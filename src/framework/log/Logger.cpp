/*
 * Writes tagged lines to the host log and copies them into an on-screen text. Write mirrors at
 * once on the main thread and otherwise posts the line through InvokeOnMainThread, if its queue
 * exists. Engine exceptions take a second path: the registered logger's subscription formats them
 * and reaches Mirror by the same thread rule. Registration happens in Awake or on the first
 * lookup, whichever comes first.
 */
#include "framework/log/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "framework/log/InvokeOnMainThread.h"
#include "host/scene/Scene.h"
#include "host/ui/Text.h"

namespace Larkspur {

namespace {
// Static initialisation runs on the thread that starts the program: the main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

bool OnMainThread() {
    return std::this_thread::get_id() == kMainThread;
}

std::string ExceptionText(const std::string& message, const std::string& stack) {
    // Cuts the last character of a non-empty stack, so "at f\n" becomes "at f". An empty stack
    // leaves the message followed by a newline.
    return message + "\n" + (stack.empty() ? std::string() : stack.substr(0, stack.size() - 1));
}
}  // namespace

std::string Logger::ColorTag(const host::Color& color, std::string_view line) {
    auto byte = [](float channel) {
        return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    // Eight hex digits plus the terminator. Clamping keeps each channel within two digits: 1, 0.5,
    // 0, 1 gives FF8000FF, as 127.5 rounds up to 128.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                  byte(color.a));
    return "<color=#" + std::string(hex) + ">" + std::string(line) + "</color>";
}

void Logger::Log(std::string_view tag, std::string_view message) {
    Write(host::LogLevel::Info, tag, message);
}
void Logger::LogWarning(std::string_view tag, std::string_view message) {
    Write(host::LogLevel::Warning, tag, message);
}
void Logger::LogError(std::string_view tag, std::string_view message) {
    Write(host::LogLevel::Error, tag, message);
}

void Logger::Write(host::LogLevel level, std::string_view tag, std::string_view message) {
    std::string line = "[" + std::string(tag) + "] " + std::string(message);
    host::Log::Write(level, line);
    if (OnMainThread()) {
        if (Logger* logger = Instance()) logger->Mirror(level, line);
        return;
    }
    // The on-screen text belongs to the main thread; lines from elsewhere wait for the next frame.
    if (InvokeOnMainThread::Exists())
        InvokeOnMainThread::Action(
            [level, line](const std::any&) {
                // The logger is looked up here, on the main thread, because Instance may search
                // the scene. The line is captured by value since the caller's string views may be
                // gone by then.
                if (Logger* logger = Instance()) logger->Mirror(level, line);
            },
            {});
}

Logger* Logger::Instance() {
    if (Logger* registered = instance_.Get()) return registered;
    host::Scene* scene = host::Scene::Current();
    Logger* found = scene != nullptr ? scene->FindObjectOfType<Logger>() : nullptr;
    // Registering the result spares later calls the search; until a logger is found, each call
    // searches the scene again.
    if (found != nullptr) Register(found);
    return found;
}

void Logger::Register(Logger* logger) {
    instance_ = host::Ref<Logger>(logger);
    logger->Subscribe();
}

void Logger::Awake() {
    Logger* registered = instance_.Get();
    if (registered == this) return;  // found and registered before its Awake
    if (registered != nullptr) {
        host::Log::Warning("[Logger] There is more than one Logger in the scene.");
        // The extra logger stays unregistered and unsubscribed, so it does not mirror exceptions
        // as well.
        return;
    }
    Register(this);
}

void Logger::OnDestroy() {
    if (subscription_ != 0) host::Log::Unsubscribe(subscription_);
    subscription_ = 0;
}

void Logger::Subscribe() {
    if (subscription_ != 0) return;
    // The listener runs on whichever thread logged, so it never touches the logger directly off
    // the main thread; it holds a weak reference and posts the text over.
    host::Ref<Logger> self(this);
    subscription_ =
        host::Log::Subscribe([self](host::LogLevel level, const std::string& text, const std::string& stack) {
            // Write already mirrors its own lines, so letting their levels through here would show
            // them twice.
            if (level != host::LogLevel::Exception) return;
            std::string line = ExceptionText(text, stack);
            if (OnMainThread()) {
                if (Logger* logger = self.Get()) logger->Mirror(level, line);
                return;
            }
            if (InvokeOnMainThread::Exists())
                InvokeOnMainThread::Action(
                    [self, line](const std::any&) {
                        if (Logger* logger = self.Get()) logger->Mirror(host::LogLevel::Exception, line);
                    },
                    {});
        });
}

void Logger::Mirror(host::LogLevel level, const std::string& line) {
    host::Text* text = logText.Get();
    if (text == nullptr) return;
    std::string shown = line;
    if (enableTextColor && level == host::LogLevel::Warning) shown = ColorTag(warningColor, line);
    if (enableTextColor && (level == host::LogLevel::Error || level == host::LogLevel::Exception))
        shown = ColorTag(errorColor, line);
    // The newline goes outside the colour tags, and info lines stay untagged even with colours
    // enabled.
    text->text += "\n" + shown;
}

}  // namespace Larkspur
