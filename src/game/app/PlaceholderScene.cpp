/*
 * Fills a scene with a fixed sample screen: title, subtitle, a strip of icons, a button and a
 * scrolling list. The small helpers at the top create and style single nodes, the Build functions
 * combine them into sections, and BuildPlaceholderScene hangs those under one canvas. The sections
 * do not depend on each other; their vertical offsets are chosen by hand to fit together. Outside
 * the scene, its effects are a log line on a click and the screen name given to the services.
 */
#include "game/app/PlaceholderScene.h"

#include <string>

#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/RectMask.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"

namespace Larkspur::Tanglewire {

namespace {

using host::Color;
using host::Vec2;

const Color kBackground = Color::FromHex("#0F1420");
const Color kPanel = Color::FromHex("#1C2333");
const Color kWell = Color::FromHex("#161C2B");
const Color kPrimary = Color::FromHex("#4C8DFF");
const Color kText = Color::FromHex("#F2F4F8");
const Color kSecondary = Color::FromHex("#9AA3B5");
const Color kStar = Color::FromHex("#FFC83D");
const Color kLock = Color::FromHex("#6B7486");

// Leaves raycastTarget as the component sets it, so callers adding mere decoration turn it off
// themselves.
host::Image* AddImage(host::Node* n, Color color, host::ImageShape shape = host::ImageShape::Rect, float radius = 0) {
    auto* img = n->AddComponent<host::Image>();
    img->color = color;
    img->shape = shape;
    img->cornerRadius = radius;
    return img;
}

host::Text* AddText(host::Node* n, std::string text, float size, Color color, bool bold,
                    host::TextAnchor alignment = host::TextAnchor::MiddleCenter) {
    auto* t = n->AddComponent<host::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = alignment;
    // Text never takes a press, so a label cannot block the button or row it lies on.
    t->raycastTarget = false;
    return t;
}

// A child placed from the top centre of its parent (reference pixels).
host::Node* TopChild(host::Node* parent, const char* name, float fromTop, Vec2 size) {
    host::Node* n = parent->CreateChild(name);
    // Anchor and pivot are both the top centre, so the node's top edge lies `fromTop` below its
    // parent's. The title at 120 with height 130 ends at 250, where the subtitle begins.
    n->Transform().Place({0.5f, 1}, {0.5f, 1}, {0, -fromTop}, size);
    return n;
}

void BuildIconStrip(host::Node* canvas) {
    const host::Icon icons[] = {host::Icon::Star, host::Icon::Lock,  host::Icon::Play,      host::Icon::Check,
                                host::Icon::BackArrow, host::Icon::Gear, host::Icon::Lightbulb, host::Icon::Undo,
                                host::Icon::Reset, host::Icon::Close, host::Icon::Gift,      host::Icon::Film};
    constexpr float kSize = 64, kGap = 18;
    constexpr float kCount = sizeof(icons) / sizeof(icons[0]);
    // Twelve icons and eleven gaps: 12 * 64 + 11 * 18 = 966 wide. The count comes from the array,
    // so an added icon widens the strip and it stays centred.
    host::Node* strip = TopChild(canvas, "Icons", 330, {kCount * kSize + (kCount - 1) * kGap, kSize});
    float x = 0;
    for (host::Icon icon : icons) {
        host::Node* n = strip->CreateChild("Icon");
        // Placed by the left edge, so x starts at 0 and grows by 82 per icon; the last one starts
        // at 902 and ends at 966, exactly the strip's width.
        n->Transform().Place({0, 0.5f}, {0, 0.5f}, {x, 0}, {kSize, kSize});
        auto* img = AddImage(n, icon == host::Icon::Star ? kStar : icon == host::Icon::Lock ? kLock : kText,
                             host::ImageShape::Icon);
        img->icon = icon;
        img->raycastTarget = false;
        x += kSize + kGap;
    }
}

void BuildPlayButton(host::Node* canvas) {
    host::Node* play = TopChild(canvas, "Play", 460, {600, 140});
    // A radius of 70 is half the height of 140, which makes the ends full half circles.
    auto* bg = AddImage(play, kPrimary, host::ImageShape::RoundedRect, 70);
    auto* button = play->AddComponent<host::Button>();
    button->targetGraphic = bg;
    button->onClick.Add([] { host::Log::Info("[Placeholder] Play clicked"); });
    host::Node* label = play->CreateChild("Label");
    label->Transform().StretchToParent();
    AddText(label, "Play", 44, Color::White(), true);
}

void BuildList(host::Node* canvas) {
    host::Node* view = canvas->CreateChild("List");
    view->Transform().anchorMin = {0, 0};
    view->Transform().anchorMax = {1, 0};
    view->Transform().pivot = {0.5f, 0};
    view->Transform().anchoredPosition = {0, 48};
    // The anchors span the parent's width, so the -96 is taken off it, 48 from each side, while
    // the height is a plain 1250 because both anchors lie on the bottom edge.
    view->Transform().sizeDelta = {-96, 1250};
    AddImage(view, kWell, host::ImageShape::RoundedRect, 36);
    view->AddComponent<host::RectMask>();
    auto* scroll = view->AddComponent<host::ScrollRect>();

    host::Node* content = view->CreateChild("Content");
    content->Transform().anchorMin = {0, 1};
    content->Transform().anchorMax = {1, 1};
    // Pinned at the top, so the content grows downwards as rows are added and the first row stays
    // in view.
    content->Transform().pivot = {0.5f, 1};
    content->Transform().sizeDelta = {0, 0};
    auto* layout = content->AddComponent<host::VerticalLayoutGroup>();
    layout->padding = {24, 24, 24, 24};
    layout->spacing = 16;
    // Supplies the height left at 0 above. Thirty rows of 150, 29 gaps of 16 and 48 of padding
    // make 5012, far more than the view's 1250, so there is something to scroll.
    content->AddComponent<host::ContentSizeFitter>()->verticalFit = host::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &content->Transform();

    for (int i = 1; i <= 30; ++i) {
        host::Node* row = content->CreateChild("Row");
        row->Transform().sizeDelta = {0, 150};
        AddImage(row, kPanel, host::ImageShape::RoundedRect, 28);
        host::Node* title = row->CreateChild("Title");
        title->Transform().StretchToParent();
        // Moves only the left edge in, by 40; the title otherwise fills the row and is centred
        // vertically by its alignment.
        title->Transform().SetOffsetMin({40, 0});
        AddText(title, "Row " + std::to_string(i), 40, kText, true, host::TextAnchor::MiddleLeft);
        host::Node* note = row->CreateChild("Note");
        note->Transform().StretchToParent();
        // Ends the note 120 short of the right edge. The badge covers the stretch from 36 to 100,
        // which leaves 20 between them.
        note->Transform().SetOffsetMax({-120, 0});
        bool open = i <= 12;
        // Open rows show a sample score from 0 to 3: row 7 gives 7 % 4 = 3 and row 8 gives 0. The
        // colour tag tints only the number, and from row 13 on the note reads "locked".
        AddText(note, open ? "<color=#FFC83D>" + std::to_string(i % 4) + "</color> of 3" : "locked", 32, kSecondary,
                false, host::TextAnchor::MiddleRight);
        host::Node* icon = row->CreateChild("Badge");
        icon->Transform().Place({1, 0.5f}, {1, 0.5f}, {-36, 0}, {64, 64});
        auto* img = AddImage(icon, open ? kStar : kLock, host::ImageShape::Icon);
        img->icon = open ? host::Icon::Star : host::Icon::Lock;
        img->raycastTarget = false;
    }
    // Done once after the last row, so the content has its full height before the first frame
    // rather than starting from 0.
    host::LayoutRebuilder::ForceRebuildLayoutImmediate(content->Transform());
}

}  // namespace

void BuildPlaceholderScene(host::Scene& scene, const AppOptions& /*options*/, AppServices& services) {
    host::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<host::Canvas>();

    host::Node* background = canvas->CreateChild("Background");
    background->Transform().StretchToParent();
    // The backdrop covers the whole canvas, so it is kept out of pointer hits.
    AddImage(background, kBackground)->raycastTarget = false;

    AddText(TopChild(canvas, "Title", 120, {1000, 130}), "Tanglewire", 96, kText, true);
    AddText(TopChild(canvas, "Subtitle", 250, {1000, 60}), "Join every pair. Fill every cell.", 40, kSecondary, false);
    BuildIconStrip(canvas);
    BuildPlayButton(canvas);
    BuildList(canvas);

    // Providers return JSON text, so the quotes are part of the string. The other providers are
    // left as they came.
    services.screen = [] { return std::string("\"placeholder\""); };
}

}  // namespace Larkspur::Tanglewire
