#include "game/layout/TextFit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "framework/navigation/Screen.h"
#include "framework/popups/Popup.h"
#include "host/platform/Display.h"
#include "host/render/RichText.h"
#include "host/render/TextLayout.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"

namespace layoutcheck {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr float kSlack = 0.5f;
// The fewest lines a box must hold to be meant for running text rather than one line.
constexpr int kLinesOfAParagraph = 3;
// The part of a line's height that glyphs cover: below the accents, down to the descenders.
constexpr float kInkTop = 0.17f, kInkBottom = 1.16f;  // in ems from the line's top

std::string PathOf(const host::Node& node) {
    std::string path = node.Name();
    for (const host::Node* n = node.Parent(); n != nullptr; n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

std::string Px(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// The screen or popup a text belongs to; texts of different ones may lie over each other.
const host::Node* OwnerOf(const host::Node& node) {
    const host::Node* top = &node;
    for (const host::Node* n = &node; n != nullptr; n = n->Parent()) {
        if (n->GetComponent<Larkspur::Popup>() != nullptr || n->GetComponent<Larkspur::Screen>() != nullptr)
            return n;
        top = n;
    }
    return top;
}

host::Rect Display() {
    return {0, 0, static_cast<float>(host::Display::Width()), static_cast<float>(host::Display::Height())};
}

// What scroll views and the display let show of a node's drawing.
std::optional<host::Rect> Clip(const host::Node& node) {
    host::Rect clip = Display();
    for (const host::Node* n = node.Parent(); n != nullptr; n = n->Parent())
        if (n->GetComponent<host::RectMask>() != nullptr) clip = clip.Intersect(n->Transform().WorldRect());
    if (clip.width <= 0 || clip.height <= 0) return std::nullopt;
    return clip;
}

bool Scrolls(const host::Node& node) {
    for (const host::Node* n = node.Parent(); n != nullptr; n = n->Parent())
        if (n->GetComponent<host::RectMask>() != nullptr) return true;
    return false;
}

bool Inside(const host::Rect& r, const host::Rect& outer) {
    return r.xMin() >= outer.xMin() - kSlack && r.yMin() >= outer.yMin() - kSlack &&
           r.xMax() <= outer.xMax() + kSlack && r.yMax() <= outer.yMax() + kSlack;
}

struct Ink {
    const host::Node* node;
    const host::Text* text;
    std::vector<host::Rect> lines;  // world rectangles, y up
};

// The code point at `i` of UTF-8 text, moving `i` past it; a broken byte reads as itself.
char32_t DecodeAt(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || i + length > s.size()) return byte(i++);
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
    i += length;
    return c;
}

// Letters of the shipped alphabets: Latin with its accents, Greek and Cyrillic; digits, spaces,
// punctuation and symbols (the stats' star) are no language's.
bool IsLetter(char32_t c) {
    if (c < 0x80) return std::isalpha(static_cast<int>(c)) != 0;
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x4FF);
}

bool Visible(const host::Node& node, const host::Text& text) {
    return host::CanvasGroup::EffectiveAlpha(node) > 0.01f && text.color.a * text.tint.a > 0.01f;
}

}  // namespace

std::vector<std::string> TextFaults(const host::Scene& scene, const host::TextMeasure& measure, int* texts) {
    std::vector<std::string> faults;
    std::map<const host::Node*, std::vector<Ink>> inkByOwner;
    int seen = 0;
    scene.ForEachNode([&](host::Node& node) {
        if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
        for (const host::Text* text : node.GetComponents<host::Text>()) {
            if (!text->Enabled() || text->text.empty()) continue;
            // Placed as the drawer places it: the font and the box scale with the node.
            const host::Affine toWorld = node.Transform().LocalToWorld();
            const float sx = toWorld.ScaleX(), sy = toWorld.ScaleY();
            if (sx <= 1e-4f || sy <= 1e-4f) continue;
            const host::TextStyle style = host::TextStyle::For(*text, sy);
            if (style.pixelSize < 1) continue;
            ++seen;
            const host::Rect local = node.Transform().GetRect();
            const host::Vec2 box{local.width * sx, local.height * sy};
            const host::TextLayout layout =
                host::TextLayout::Build(text->text, text->color, style, box, measure);
            const std::string who = PathOf(node) + " \"" + text->text + "\": ";
            if (layout.size.x > box.x + kSlack)
                faults.push_back(who + Px(layout.size.x) + " px wide in a box " + Px(box.x) + " px wide");
            // A box too low for even one line still means one; a further line has to fit whole.
            // A box with room for fewer than three lines was made for one: a label, a header, a
            // number, a button's caption.
            const float fontHeight = measure.LineHeight(layout.pixelSize, style.bold);
            const int holds =
                1 + std::max(0, static_cast<int>((box.y + kSlack - fontHeight) / layout.lineHeight));
            int meant = holds < kLinesOfAParagraph ? 1 : holds;
            // A label too long for one line even at the floor takes the lines its box holds.
            const std::string plain = host::RichText::Parse(text->text, text->color, style.richText).plain;
            if (meant == 1 && style.wrap && style.floorPixelSize > 0 &&
                style.pixelSize >= style.floorPixelSize && plain.find('\n') == std::string::npos &&
                measure.Width(plain, style.floorPixelSize, style.bold) > box.x + kSlack)
                meant = holds;
            if (layout.lineCount > meant)
                faults.push_back(who + std::to_string(layout.lineCount) + " lines in a box " + Px(box.y) +
                                 " px high laid out for " + std::to_string(meant));

            if (!Visible(node, *text)) continue;
            const std::optional<host::Rect> clip = Clip(node);
            if (!clip) continue;
            Ink ink{&node, text, {}};
            // Runs are laid out from the box's top left with y down; the world's y grows up.
            const host::Vec2 topLeft = toWorld.Apply({local.xMin(), local.yMax()});
            bool offDisplay = false;
            for (const host::LaidOutRun& run : layout.runs) {
                const float top = topLeft.y - run.offset.y;
                const host::Rect whole = host::Rect::MinMax(
                    {topLeft.x + run.offset.x, top - kInkBottom * layout.pixelSize},
                    {topLeft.x + run.offset.x + run.width, top - kInkTop * layout.pixelSize});
                offDisplay = offDisplay || !Inside(whole, Display());
                const host::Rect r = whole.Intersect(*clip);
                if (r.width > 0 && r.height > 0) ink.lines.push_back(r);
            }
            // Outside a scroll view, what a player has to read lies on the display.
            if (offDisplay && !Scrolls(node)) faults.push_back(who + "partly off the display");
            if (!ink.lines.empty()) inkByOwner[OwnerOf(node)].push_back(std::move(ink));
        }
    });
    for (const auto& [owner, inks] : inkByOwner) {
        for (size_t i = 0; i < inks.size(); ++i) {
            for (size_t j = i + 1; j < inks.size(); ++j) {
                std::optional<host::Rect> both;
                for (const host::Rect& a : inks[i].lines)
                    for (const host::Rect& b : inks[j].lines)
                        if (a.Overlaps(b) && !both) both = a.Intersect(b);
                if (!both || both->width <= kSlack || both->height <= kSlack) continue;
                faults.push_back(PathOf(*inks[i].node) + " \"" + inks[i].text->text + "\" and " +
                                 PathOf(*inks[j].node) + " \"" + inks[j].text->text + "\" overlap by " +
                                 Px(both->width) + " x " + Px(both->height) + " px");
            }
        }
    }
    if (texts != nullptr) *texts = seen;
    return faults;
}

std::vector<std::string> TouchFaults(const host::Scene& scene, float dpi) {
    constexpr float kFingerPt = 44, kReadablePt = 12;
    const float ptPerPx = 160 / dpi;
    const host::Rect display = Display();
    std::vector<std::string> faults;
    scene.ForEachNode([&](host::Node& node) {
        if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
        if (host::CanvasGroup::EffectiveAlpha(node) <= 0.01f) return;
        if (const auto* button = node.GetComponent<host::Button>();
            button != nullptr && button->Enabled() && button->IsInteractable()) {
            const host::Rect r = node.Transform().WorldRect();
            if (std::min(r.width, r.height) * ptPerPx < kFingerPt - kSlack)
                faults.push_back(PathOf(node) + ": a target of " + Px(r.width * ptPerPx) + " x " +
                                 Px(r.height * ptPerPx) + " pt");
            // Outside a scroll view, whatever a finger has to reach lies on the display.
            if (!Scrolls(node) && !Inside(r, display))
                faults.push_back(PathOf(node) + ": a target at " + Px(r.x) + ", " + Px(r.y) + " px, " +
                                 Px(r.width) + " x " + Px(r.height) + " px, off the display");
        }
        for (const host::Text* text : node.GetComponents<host::Text>()) {
            if (!text->Enabled() || text->text.empty() || !Visible(node, *text)) continue;
            const float sy = node.Transform().LocalToWorld().ScaleY();
            const host::TextStyle style = host::TextStyle::For(*text, sy);
            const float smallest = style.minPixelSize > 0 ? style.minPixelSize : style.pixelSize;
            if (smallest * ptPerPx < kReadablePt - 0.05f)
                faults.push_back(PathOf(node) + " \"" + text->text + "\": drawn at " +
                                 Px(smallest * ptPerPx) + " pt");
        }
    });
    return faults;
}

std::vector<std::string> UntranslatedTexts(const host::Scene& scene) {
    std::vector<std::string> faults;
    scene.ForEachNode([&](host::Node& node) {
        if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
        for (const host::Node* n = &node; n != nullptr; n = n->Parent())
            if (n->Name() == "test_ad_panel" || n->Name() == "LocalAdNetwork") return;
        for (const host::Text* text : node.GetComponents<host::Text>()) {
            if (!text->Enabled() || text->text.empty() || !Visible(node, *text)) continue;
            // What shows: colour tags are not drawn.
            std::string shown;
            bool inTag = false;
            for (char c : text->text) {
                if (c == '<') inTag = true;
                if (!inTag) shown += c;
                if (c == '>') inTag = false;
            }
            int depth = 0;
            bool outside = false;
            for (size_t i = 0; i < shown.size();) {
                const char32_t c = DecodeAt(shown, i);
                if (c == U'[')
                    ++depth;
                else if (c == U']')
                    depth = std::max(0, depth - 1);
                else if (depth == 0 && IsLetter(c))
                    outside = true;
            }
            if (outside)
                faults.push_back(PathOf(node) + " \"" + text->text + "\": not from the string table");
        }
    });
    return faults;
}

}  // namespace layoutcheck
