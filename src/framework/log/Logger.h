#pragma once
// Tagged logging: "[tag] message" to the engine's log, mirrored into an optional on-screen text.
// The registered logger also appends the engine's unhandled exceptions to that text.
#include <string>
#include <string_view>

#include "host/math/Vec.h"
#include "host/platform/Log.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"

namespace host {
class Text;
}

namespace Larkspur {

class Logger : public host::Component {
public:
    // The on-screen log; nothing is mirrored without one.
    host::Ref<host::Text> logText;
    // Wrap warnings, errors and exceptions in colour tags in the on-screen text.
    bool enableTextColor = false;
    host::Color warningColor{1, 1, 1, 1};
    host::Color errorColor{1, 1, 1, 1};

    static void Log(std::string_view tag, std::string_view message);
    static void LogWarning(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);

    // "<color=#RRGGBBAA>line</color>", channels clamped to 0..1 and rounded.
    static std::string ColorTag(const host::Color& color, std::string_view line);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The registered logger; when none is, the first one found in the scene is registered.
    static Logger* Instance();
    static void Register(Logger* logger);
    static void Write(host::LogLevel level, std::string_view tag, std::string_view message);
    void Subscribe();
    void Mirror(host::LogLevel level, const std::string& line);

    // A weak reference: a destroyed logger reads as unregistered instead of dangling.
    static inline host::Ref<Logger> instance_;
    int subscription_ = 0;
};

}  // namespace Larkspur
