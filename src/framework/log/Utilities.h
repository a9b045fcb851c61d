#pragma once
// Small helpers used across the framework. Main thread only.
#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/log/Texture.h"
#include "framework/save/SaveValue.h"
#include "host/math/Vec.h"

namespace host {
class Canvas;
class Graphic;
class Node;
class RectTransform;
}  // namespace host

namespace Larkspur {

// Every canvas of the host is drawn as a screen overlay, so there is never a camera to return;
// the type is only named.
class Camera;

// Rotates counter-clockwise by `degrees`.
host::Vec2 Rotate(host::Vec2 v, float degrees);

class Utilities {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static double SystemTimeInMilliseconds();

    // The host has no cameras: the world is the interface's 2-D orthographic view, measured in the
    // canvas's reference units (display pixels divided by the canvas scale factor, the smaller of
    // width / 1080 and height / 1920). That is a view of half-height WorldHeight() / 2 whose aspect
    // is the display's.
    static float WorldWidth();
    static float WorldHeight();
    // Display size over the 1080 x 1920 reference layout.
    static float XScale();
    static float YScale();

    // The first touch's position in pixels; (0, 0) when nothing touches (the mouse is not read).
    static host::Vec2 MousePosition();
    static bool MouseDown();
    static bool MouseUp();
    static bool MouseNone();

    // 'A'..'Z' to 'a'..'z'; everything else (accented capitals, digits) unchanged.
    static char CharToLower(char c);
    static char32_t CharToLower(char32_t c);
    // The largest n in min(a, b) .. 2 dividing both, else 1.
    static int GCD(int a, int b);

    static host::Canvas* GetCanvas(const host::Node& node);
    // Always none: see Camera above.
    static Camera* GetCanvasCamera(const host::Node& node);

    // There is no Android activity on this host: logs a warning and returns a default value.
    static void CallExternalAndroid(const std::string& methodName, const std::vector<std::any>& args = {});
    template <class T>
    static T CallExternalAndroid(const std::string& methodName, const std::vector<std::any>& args = {}) {
        CallExternalAndroid(methodName, args);
        return T{};
    }

    static void SetLayer(host::Node& node, int layer, bool applyToChildren);

    // Lines split at '\n', fields at `delimiter`; no quoting or trimming.
    static std::vector<std::vector<std::string>> ParseCSVFile(std::string_view contents, char delimiter);

    // Last child first; destruction takes effect at the end of the frame.
    static void DestroyAllChildren(host::Node& node);

    // The first file in `directory` (names in sorted order) whose name without extension is
    // `fileName`, else the same in each subdirectory in turn, depth first.
    static std::optional<std::string> FindFile(const std::string& fileName, const std::string& directory);
    // Every file under `path` whose name matches `searchPattern` ('*' and '?' wildcards),
    // directories breadth first; empty when `path` does not exist.
    static std::vector<std::string> GetFilesRecursively(const std::string& path,
                                                        const std::string& searchPattern);

    // MD5 of the ASCII bytes (each non-ASCII character counts as '?'), 32 lowercase hex digits.
    static std::string CalculateMD5Hash(std::string_view input);

    static host::Vec2 Rotate(host::Vec2 v, float degrees) { return Larkspur::Rotate(v, degrees); }

    // Every pixel `color`, nearest-pixel filtering. Empty for a size below 1.
    static Texture CreateTexture(int width, int height, const host::Color& color);

    // The screen position of `from`'s pivot in `to`'s local space, relative to `to`'s pivot.
    static host::Vec2 SwitchToRectSpace(const host::RectTransform& from, const host::RectTransform& to);

    static void SetAlpha(host::Graphic& graphic, float alpha);

    static float EaseIn(float t);
    static float EaseOut(float t);

    // The save file's writer (see save/JsonWriter.cpp). With addQuoteEscapes the text is escaped
    // once more for use inside a JSON string, so every quote it writes comes out as \".
    static std::string ConvertToJsonString(const SaveValue& data, bool addQuoteEscapes);

    template <class T, class F>
    static auto Map(const std::vector<T>& list, F func) {
        std::vector<std::decay_t<std::invoke_result_t<F&, const T&>>> out;
        out.reserve(list.size());
        for (const T& item : list) out.push_back(func(item));
        return out;
    }

    // Removes, in place, every item for which func is true, from the last item to the first.
    template <class T, class F>
    static void Filter(std::vector<T>& list, F func) {
        for (size_t i = list.size(); i-- > 0;)
            if (func(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }

    template <class T>
    static void SwapValue(T& a, T& b) {
        std::swap(a, b);
    }

    // Same items with the same counts, in any order. Matched items are removed from both lists
    // as it goes: on success both end empty, on failure both are partly consumed.
    template <class T>
    static bool CompareLists(std::vector<T>& list1, std::vector<T>& list2) {
        while (!list1.empty()) {
            auto match = std::find(list2.begin(), list2.end(), list1.front());
            if (match == list2.end()) return false;
            list2.erase(match);
            list1.erase(list1.begin());
        }
        return list2.empty();
    }

    // The items' text joined by ", ", as one information line.
    template <class T>
    static void PrintList(const std::vector<T>& list) {
        std::ostringstream text;
        text << std::boolalpha;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i > 0) text << ", ";
            text << list[i];
        }
        LogInfo(text.str());
    }

private:
    static void LogInfo(const std::string& line);
};

}  // namespace Larkspur
