#pragma once
// The command line of the game binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/math/Rect.h"
#include "progress/DailyDate.h"

namespace Larkspur::Tanglewire {

struct AppOptions {
    bool headless = false;
    float frameStep = 1.0f / 60.0f;  // seconds per frame when headless or scripted
    bool frameStepGiven = false;     // --dt was given (the page then steps by it too)
    int displayWidth = 1080;         // headless display in pixels
    int displayHeight = 1920;
    bool displayGiven = false;  // with a window: its size in points instead of 540 x 960
    float dpi = 320;
    std::optional<host::Rect> safeArea;  // pixels, origin at the TOP left as given
    std::string dataDir;
    std::string script;  // "-" reads standard input
    std::string screenshot;
    int frames = 1;
    bool framesGiven = false;
    std::string levelFile;
    std::optional<uint64_t> seed;
    std::string ads = "fill";       // fill | nofill | error
    std::optional<CivilDate> date;  // the daily puzzle's day; the device's date when unset
    // A stand-in vibrator for runs without a device: none | on | reduced (a device that also
    // asks for reduced motion); each buzz is logged.
    std::string vibrator = "none";
    std::string frameTimes;  // where to write each frame's work in milliseconds
    std::string language;    // --lang: the language to speak, over the player's choice and the system's
    // --system-languages: the system's languages, most wanted first, in place of the locale
    // variables (the page hands over the browser's).
    std::vector<std::string> systemLanguages;
    bool systemLanguagesGiven = false;
    bool quiet = false;
    bool help = false;
};

// Fills `options` from the arguments (without the program name); false with `error` set when
// an option is unknown or its value is missing or malformed.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::string& error);
std::string AppUsage();
// "X,Y,W,H" with a non-negative size (the form of --safe-area and the script's resize).
bool ParseRect(const std::string& text, host::Rect& rect);
// "WxH", each from 1 to 16384.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace Larkspur::Tanglewire
