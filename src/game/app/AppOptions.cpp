/*
 * Turns command-line arguments into an AppOptions. ParseAppOptions sets the plain flags itself and
 * looks the other options up in a table of handlers, each of which stores its value and reports
 * whether it was acceptable. The first bad argument ends the parse with a message, and whatever
 * was stored by then stays in the options, so they are complete only when true is returned.
 * ParseSize and ParseRect check the compound values.
 */
#include "game/app/AppOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "host/platform/NumberText.h"

namespace Larkspur::Tanglewire {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    return host::ParseFiniteNumber(text, out);
}

// "de", "pt-BR", "qps": letters, then dash-joined letters or digits; nothing that could name a
// file elsewhere.
bool IsLanguageCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 12 || code.front() == '-' || code.back() == '-') return false;
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return std::isalpha(static_cast<unsigned char>(code.front())) != 0;
}

}  // namespace

// Written by hand, not built from the handler table: an option added to ParseAppOptions needs its
// line here too, and the defaults quoted must follow those in AppOptions.
std::string AppUsage() {
    return "usage: tanglewire [options]\n"
           "  --headless             no window and no audio device, fixed frame step\n"
           "  --dt S                 seconds per frame when headless or scripted (default 1/60)\n"
           "  --display WxH          headless display in pixels (default 1080x1920); window size otherwise\n"
           "  --dpi N                headless display density (default 320)\n"
           "  --safe-area X,Y,W,H    safe area in pixels, origin at the top left (default: all)\n"
           "  --data-dir DIR         folder of the save file\n"
           "  --script FILE          run the commands of FILE ('-' for standard input), then quit\n"
           "  --frames N             without a script: run N frames, then quit (headless default 1)\n"
           "  --screenshot FILE.png  after the script or the frames, write the display as a PNG\n"
           "  --level FILE           start straight in the game on that level file\n"
           "  --seed N               seed every random draw\n"
           "  --ads fill|nofill|error  how the local ad network answers\n"
           "  --date YYYY-MM-DD      the day the daily puzzle is played on (default: today here)\n"
           "  --vibrator none|on|reduced  a stand-in vibrator that logs each buzz; reduced: the\n"
           "                         device also asks for reduced motion (default: none)\n"
           "  --frame-times FILE     write each frame's work in milliseconds, one line a frame\n"
           "  --lang CODE            speak this language (en, de, pt-BR, ..., qps: the pseudo-language)\n"
           "  --system-languages A,B the system's languages in place of LC_ALL/LC_MESSAGES/LANG\n"
           "  --quiet                do not echo log lines to standard error\n"
           "  --help                 show this text\n";
}

bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    // The range is checked only after both numbers parsed, so w and h may already be overwritten
    // when this returns false.
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) &&
           ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

bool ParseRect(const std::string& text, host::Rect& r) {
    float v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        // A comma must follow the first three numbers and not the fourth: "1,2,3" fails at i = 2,
        // "1,2,3,4,5" at i = 3.
        if ((i < 3) != (comma != std::string::npos)) return false;
        if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                         v[i]))
            return false;
        // After the last number comma is npos and this wraps to 0, which nothing reads as the loop
        // is over.
        start = comma + 1;
    }
    // x and y may be negative; r is written only once all four numbers pass.
    if (v[2] < 0 || v[3] < 0) return false;
    r = host::Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    using Handler = std::function<bool(const std::string&)>;
    const std::map<std::string, Handler> valued = {
        {"--dt",
         [&](const std::string& v) {
             // The assignment takes the whole && chain, so the flag is true only for a step above
             // 0 and up to 10.
             return o.frameStepGiven = ParseNumber(v, o.frameStep) && o.frameStep > 0 && o.frameStep <= 10;
         }},
        {"--display",
         [&](const std::string& v) {
             return o.displayGiven = ParseSize(v, o.displayWidth, o.displayHeight);
         }},
        {"--dpi", [&](const std::string& v) { return ParseNumber(v, o.dpi) && o.dpi > 0; }},
        {"--safe-area",
         [&](const std::string& v) {
             host::Rect r;
             // The comma operator stores r and yields true, so safeArea is left alone unless the
             // text parsed.
             return ParseRect(v, r) && (o.safeArea = r, true);
         }},
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             // Empty is refused because GameRun takes an empty string to mean that the option was
             // not given.
             return !v.empty();
         }},
        {"--script",
         [&](const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--screenshot",
         [&](const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--frames",
         [&](const std::string& v) { return o.framesGiven = ParseNumber(v, o.frames) && o.frames >= 0; }},
        {"--level",
         [&](const std::string& v) {
             o.levelFile = v;
             return !v.empty();
         }},
        {"--seed",
         [&](const std::string& v) {
             uint64_t s;
             return ParseNumber(v, s) && (o.seed = s, true);
         }},
        {"--ads",
         [&](const std::string& v) {
             o.ads = v;
             return v == "fill" || v == "nofill" || v == "error";
         }},
        {"--date", [&](const std::string& v) { return (o.date = ParseDate(v)).has_value(); }},
        {"--vibrator",
         [&](const std::string& v) {
             o.vibrator = v;
             return v == "none" || v == "on" || v == "reduced";
         }},
        {"--lang", [&](const std::string& v) { return IsLanguageCode(o.language = v); }},
        {"--system-languages",
         [&](const std::string& v) {
             // Set even for an empty value, which leaves an empty list that still counts as given.
             o.systemLanguagesGiven = true;
             o.systemLanguages.clear();
             for (size_t at = 0; at <= v.size();) {
                 // Clipping npos to the size ends the loop: comma + 1 would otherwise wrap to 0
                 // and start over. "de,,en" pushes the pieces at 0 and 4 and skips the empty one
                 // at 3.
                 size_t comma = std::min(v.find(',', at), v.size());
                 if (comma > at) o.systemLanguages.push_back(v.substr(at, comma - at));
                 at = comma + 1;
             }
             return true;
         }},
        {"--frame-times",
         [&](const std::string& v) {
             o.frameTimes = v;
             return !v.empty();
         }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help does not stop the parse, so a bad argument after it is still an error.
        if (a == "--headless")
            o.headless = true;
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (auto it = valued.find(a); it != valued.end()) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Taken as it stands, even with leading dashes: "--script --quiet" names the script
            // "--quiet" and does not set quiet. A repeated option overwrites its earlier value.
            const std::string& v = args[++i];
            if (!it->second(v)) {
                error = "bad value for " + a + ": '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace Larkspur::Tanglewire
