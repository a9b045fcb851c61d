/*
 * Offers stateless helpers for screen measures, touch input, files, text, hashing, textures and
 * scene nodes. The size functions share one canvas scale, so their results are in reference-layout
 * units rather than device pixels. Both file searches read folders through ListFolder, which gives
 * them a repeatable order, but they walk the tree differently and compare names differently.
 * Several of the remaining functions are thin wrappers over host calls.
 */
#include "framework/log/Utilities.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <system_error>

#include "framework/animation/Easing.h"
#include "host/platform/Display.h"
#include "host/platform/Input.h"
#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/services/Md5.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

namespace Larkspur {

namespace fs = std::filesystem;

namespace {
constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

// The canvas's rule: the reference layout stays wholly visible.
float CanvasScale() {
    // The smaller ratio wins. A 1080 x 2400 display gives min(1, 1.25) = 1, so WorldHeight is 2400
    // while WorldWidth stays 1080. The fallback to 1 keeps those two from dividing by zero when
    // the display reports no size.
    float s = std::min(host::Display::Width() / kReferenceWidth, host::Display::Height() / kReferenceHeight);
    return s > 0 ? s : 1.0f;
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and matching resumes just
            // after it. For "a.b.txt" against "*.txt", the first dot matches but 'b' fails against
            // 't', so the star grows until it covers "a.b" and the rest fits. Only the latest star
            // needs remembering, since a longer earlier one could gain nothing.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The entries of one folder, files and subfolders apart, each sorted so results are repeatable.
void ListFolder(const fs::path& folder, std::vector<fs::path>& files, std::vector<fs::path>& folders) {
    std::error_code ec;
    // The error-code overloads do not throw for file system errors: a folder that cannot be opened
    // yields empty lists, and a failure midway ends the loop with what was gathered so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc))
            folders.push_back(it->path());
        else if (it->is_regular_file(typeEc))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
}

std::optional<std::string> FindFileIn(const fs::path& folder, const std::string& fileName) {
    std::vector<fs::path> files, folders;
    ListFolder(folder, files, folders);
    for (const fs::path& f : files)
        if (f.stem().string() == fileName) return f.string();
    // Depth first: a folder's own files are tried before its subfolders, and the first match ends
    // the whole search.
    for (const fs::path& sub : folders)
        if (auto found = FindFileIn(sub, fileName)) return found;
    return std::nullopt;
}
}  // namespace

host::Vec2 Rotate(host::Vec2 v, float degrees) {
    float r = degrees * 0.017453292f;
    float c = std::cos(r), s = std::sin(r);
    // Positive angles turn the x axis towards the y axis: (1, 0) rotated by 90 degrees becomes (0,
    // 1), up to rounding.
    return {c * v.x - s * v.y, c * v.y + s * v.x};
}

double Utilities::SystemTimeInMilliseconds() {
    using namespace std::chrono;
    // This is wall-clock time with its fraction kept; it can jump when the system clock is
    // adjusted, so differences are not dependable durations.
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

float Utilities::WorldWidth() {
    return static_cast<float>(host::Display::Width()) / CanvasScale();
}
float Utilities::WorldHeight() {
    return static_cast<float>(host::Display::Height()) / CanvasScale();
}
float Utilities::XScale() {
    // Unlike CanvasScale, this ratio and the one in YScale are independent, so they differ when
    // the display's aspect is not that of the reference layout.
    return static_cast<float>(host::Display::Width()) / kReferenceWidth;
}
float Utilities::YScale() {
    return static_cast<float>(host::Display::Height()) / kReferenceHeight;
}

host::Vec2 Utilities::MousePosition() {
    // Only the first touch is read, and without one the result is {0, 0}, which looks the same as
    // a touch at the origin.
    return host::Input::TouchCount() > 0 ? host::Input::GetTouch(0).position : host::Vec2{0, 0};
}

bool Utilities::MouseDown() {
    return host::Input::GetMouseButtonDown() ||
           (host::Input::TouchCount() > 0 && host::Input::GetTouch(0).phase == host::TouchPhase::Began);
}

bool Utilities::MouseUp() {
    return host::Input::GetMouseButtonUp() ||
           (host::Input::TouchCount() > 0 && host::Input::GetTouch(0).phase == host::TouchPhase::Ended);
}

bool Utilities::MouseNone() {
    return !host::Input::GetMouseButton() && host::Input::TouchCount() == 0;
}

char Utilities::CharToLower(char c) {
    // Only the ASCII letters A to Z change; accented and other letters come back as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char32_t Utilities::CharToLower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

int Utilities::GCD(int a, int b) {
    // Counts down from the smaller number, so the first common divisor met is the greatest: for 12
    // and 18, the values 12 down to 7 fail and 6 divides both.
    for (int n = std::min(a, b); n >= 2; --n)
        if (a % n == 0 && b % n == 0) return n;
    return 1;
}

host::Canvas* Utilities::GetCanvas(const host::Node& node) {
    return host::FindCanvas(node);
}

Camera* Utilities::GetCanvasCamera(const host::Node& /*node*/) {
    return nullptr;
}

void Utilities::CallExternalAndroid(const std::string& methodName, const std::vector<std::any>& /*args*/) {
    host::Log::Warning("[Utilities] CallExternalAndroid is not available on this platform: " + methodName);
}

void Utilities::SetLayer(host::Node& node, int layer, bool applyToChildren) {
    node.layer = layer;
    if (!applyToChildren) return;
    for (host::Node* child : node.Children()) SetLayer(*child, layer, true);
}

std::vector<std::vector<std::string>> Utilities::ParseCSVFile(std::string_view contents, char delimiter) {
    auto split = [](std::string_view text, char at) {
        std::vector<std::string> parts;
        size_t start = 0;
        // n separators give n + 1 parts, empty ones included: "a;;b" split at ';' gives "a", ""
        // and "b". By the same rule, contents ending in a newline produce a last row with a single
        // empty field.
        for (size_t i = text.find(at); i != std::string_view::npos; i = text.find(at, start)) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
        parts.emplace_back(text.substr(start));
        return parts;
    };
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : split(contents, '\n')) rows.push_back(split(line, delimiter));
    return rows;
}

void Utilities::DestroyAllChildren(host::Node& node) {
    // Works on a copy of the list, so destroying a child cannot disturb the loop, which runs from
    // last to first.
    std::vector<host::Node*> children = node.Children();
    for (size_t i = children.size(); i-- > 0;) node.GetScene().Destroy(children[i]);
}

std::optional<std::string> Utilities::FindFile(const std::string& fileName, const std::string& directory) {
    return FindFileIn(directory, fileName);
}

std::vector<std::string> Utilities::GetFilesRecursively(const std::string& path,
                                                        const std::string& searchPattern) {
    std::vector<std::string> result;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return result;
    // The queue makes this breadth first: matches in a folder come before those in its subfolders.
    // The pattern is tested against the whole file name, extension included.
    std::deque<fs::path> queue{fs::path(path)};
    while (!queue.empty()) {
        fs::path folder = queue.front();
        queue.pop_front();
        std::vector<fs::path> files, folders;
        ListFolder(folder, files, folders);
        for (const fs::path& f : files)
            if (WildcardMatch(f.filename().string(), searchPattern)) result.push_back(f.string());
        queue.insert(queue.end(), folders.begin(), folders.end());
    }
    return result;
}

std::string Utilities::CalculateMD5Hash(std::string_view input) {
    // One '?' per character: a UTF-8 lead byte starts a character, continuation bytes add none.
    std::string ascii;
    ascii.reserve(input.size());
    for (char ch : input) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            ascii += ch;
        else if ((c & 0xC0) != 0x80)
            ascii += '?';
    }
    return host::Md5Hex(ascii);
}

Texture Utilities::CreateTexture(int width, int height, const host::Color& color) {
    Texture texture;
    if (width < 1 || height < 1) {
        host::Log::Error("[Utilities] CreateTexture needs a size of at least 1 x 1.");
        // The caller gets a 0 x 0 texture with no pixels, so the width * height rule still holds.
        return texture;
    }
    auto byte = [](float channel) {
        return static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    // Each channel fills its own byte: {1, 0.5, 0, 1} packs to 0xFFFF8000.
    uint32_t argb = byte(color.a) << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    texture.width = width;
    texture.height = height;
    texture.filterMode = FilterMode::Point;
    // Widened before multiplying, so a large size cannot overflow int.
    texture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
    return texture;
}

host::Vec2 Utilities::SwitchToRectSpace(const host::RectTransform& from, const host::RectTransform& to) {
    host::Vec2 local;
    to.ScreenPointToLocalPoint(from.Position(), local);
    return local;
}

void Utilities::SetAlpha(host::Graphic& graphic, float alpha) {
    graphic.color.a = alpha;
}

float Utilities::EaseIn(float t) {
    // The namespace qualifier is essential: a plain EaseIn would name this member and recurse
    // without end. EaseOut needs it for the same reason.
    return Larkspur::EaseIn(t);
}
float Utilities::EaseOut(float t) {
    return Larkspur::EaseOut(t);
}

void Utilities::LogInfo(const std::string& line) {
    host::Log::Info(line);
}

}  // namespace Larkspur
