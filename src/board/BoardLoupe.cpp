#include "board/BoardLoupe.h"

#include <algorithm>
#include <cmath>

#include "board/BoardTheme.h"
#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "framework/animation/Easing.h"
#include "framework/animation/Motion.h"
#include "host/platform/Display.h"
#include "host/scene/Node.h"
#include "host/time/Clock.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask.h"
#include "host/ui/RectTransform.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

namespace {

// Points. The rim covers the lens's square corners as long as its corner stays under 3.4 rims.
constexpr float kRimPoints = 5;
constexpr float kCornerPoints = 16;
constexpr float kLinePoints = 1.5f;
constexpr float kShadowPoints = 4;
constexpr float kShadowMarginPoints = 2;  // the shadow's band ends this far under the rim
constexpr float kPopFrom = 0.8f;          // of full size, at the start of the pop
// Fractions of a board cell.
constexpr float kMarkDiameter = 0.9f;
constexpr float kMarkThickness = 0.08f;

constexpr host::Color kPanel = BoardTheme::Hex(0x1C2333);
// Over the board's dark cells in either theme, so never swapped.
constexpr host::Color kMark{1, 1, 1, 0.85f};
constexpr host::Color kShadow{0, 0, 0, 0.35f};

float PixelsPerPoint() {
    return host::Display::Dpi() / 160.0f;
}

host::Image* Shape(host::Node& node, host::ImageShape shape, host::Color color) {
    auto* image = node.AddComponent<host::Image>();
    image->shape = shape;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

float Clamped(float v, float lo, float hi) {
    // A safe area narrower than the loupe centres it.
    return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi);
}

}  // namespace

host::Vec2 BoardLoupe::PlaceFor(host::Vec2 finger, float side, float clearance, const host::Rect& safe) {
    const float half = side * 0.5f, off = clearance + half;
    const float xLo = safe.xMin() + half, xHi = safe.xMax() - half;
    const float yLo = safe.yMin() + half, yHi = safe.yMax() - half;
    if (finger.y + off <= yHi) return {Clamped(finger.x, xLo, xHi), finger.y + off};
    if (finger.y - off >= yLo) return {Clamped(finger.x, xLo, xHi), finger.y - off};
    // Beside the finger: to the left, away from a right hand coming in from below, where it fits.
    const float x = finger.x - off >= xLo ? finger.x - off : finger.x + off;
    return {Clamped(x, xLo, xHi), Clamped(finger.y, yLo, yHi)};
}

void BoardLoupe::Build() {
    if (layer == nullptr || root_ != nullptr) return;
    root_ = layer->GetNode().CreateChild("loupe");
    root_->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    host::Node* shadow = root_->CreateChild("loupe_shadow");
    shadow->Transform().StretchToParent();
    // Only a band of the shadow shows round the loupe; its middle, under the opaque lens, would be
    // blended and painted over on every frame the loupe moves.
    shadow_ = Shape(*shadow, host::ImageShape::RoundedRect, host::Color::Clear());
    shadow_->outlineColor = kShadow;

    host::Node* lens = root_->CreateChild("loupe_lens");
    lens->Transform().StretchToParent();
    lens->AddComponent<host::RectMask>();
    // What shows round the board's edge is the page behind it.
    Shape(*lens, host::ImageShape::Rect, BoardTheme::kBackground);
    content_ = lens->CreateChild("loupe_cells");
    content_->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    host::Node* mark = lens->CreateChild("loupe_mark");
    mark->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    mark_ = Shape(*mark, host::ImageShape::Ring, kMark);

    host::Node* rim = root_->CreateChild("loupe_rim");
    rim->Transform().StretchToParent();
    rim_ = Shape(*rim, host::ImageShape::RoundedRect, host::Color::Clear());
    rim_->outlineColor = kPanel;
    host::Node* line = root_->CreateChild("loupe_rim_line");
    line->Transform().StretchToParent();
    rimLine_ = Shape(*line, host::ImageShape::RoundedRect, host::Color::Clear());
    rimLine_->outlineColor = BoardTheme::kOutline;

    root_->SetActive(false);
}

std::optional<float> BoardLoupe::CellPoints() const {
    if (board == nullptr || board->gridContainer == nullptr || board->CurrentLevelData() == nullptr ||
        board->CurrentCellSize() <= 0 || PixelsPerPoint() <= 0)
        return std::nullopt;
    const float pixels = board->CurrentCellSize() * board->gridContainer->LocalToWorld().ScaleX();
    return pixels / PixelsPerPoint();
}

bool BoardLoupe::Wanted() const {
    if (root_ == nullptr || board == nullptr || !board->IsPointerActive() ||
        board->GetDrawState() != GameGrid::DrawState::Active || !board->PointerPosition())
        return false;
    const std::optional<float> points = CellPoints();
    return points && *points < kMaxCellPoints;
}

void BoardLoupe::Update() {
    if (Wanted())
        Show(*board->PointerPosition());
    else if (visible_)
        Hide();
}

void BoardLoupe::Hide() {
    visible_ = false;
    root_->SetActive(false);
}

void BoardLoupe::Show(host::Vec2 finger) {
    const float ppt = PixelsPerPoint();
    const float layerScale = layer->LocalToWorld().ScaleX();
    const float boardScale = board->gridContainer->LocalToWorld().ScaleX();
    if (layerScale <= 0 || boardScale <= 0) return;
    // On whole pixels the rim's corners and the cells' edges keep their pixel phases from frame to
    // frame, so the rasteriser's kept corner masks serve again instead of being scanned anew.
    finger = {std::round(finger.x), std::round(finger.y)};
    side_ = kSidePoints * ppt;
    const host::Vec2 place = PlaceFor(finger, side_, kClearancePoints * ppt, host::Display::SafeArea());
    center_ = {std::round(place.x), std::round(place.y)};
    if (!visible_) {
        visible_ = true;
        shownAt_ = host::Time::Now();
        root_->SetActive(true);
    }
    ApplyPop(host::Time::Now());

    host::RectTransform& t = root_->Transform();
    const float side = side_ / layerScale;
    if (!(t.sizeDelta == host::Vec2{side, side})) {
        t.sizeDelta = {side, side};
        const float unitsPerPoint = ppt / layerScale;
        const float rim = kRimPoints * unitsPerPoint;
        for (host::Image* image : {shadow_, rim_, rimLine_})
            image->cornerRadius = kCornerPoints * unitsPerPoint;
        rim_->outlineWidth = rim;
        rimLine_->outlineWidth = kLinePoints * unitsPerPoint;
        host::RectTransform& lens = content_->Parent()->Transform();
        lens.SetOffsetMin({rim, rim});
        lens.SetOffsetMax({-rim, -rim});
        // The shadow falls a little below the loupe.
        const float drop = kShadowPoints * unitsPerPoint;
        shadow_->Transform().SetOffsetMin({-drop * 0.5f, -drop * 1.5f});
        shadow_->Transform().SetOffsetMax({drop * 0.5f, 0});
        // Deep enough to reach under the rim from its lowest side, with a margin for the fringes.
        shadow_->outlineWidth = rim + drop * 1.5f + kShadowMarginPoints * unitsPerPoint;
    }
    t.SetPosition(center_);

    const float scale = kScale * boardScale / layerScale;
    content_->Transform().localScale = {scale, scale, 1};
    const float cell = board->CurrentCellSize() * scale;
    mark_->Transform().sizeDelta = {kMarkDiameter * cell, kMarkDiameter * cell};
    mark_->ringThickness = kMarkThickness * cell;

    host::Vec2 pivotLocal;
    if (!board->gridContainer->ScreenPointToLocalPoint(finger, pivotLocal)) return;
    CopyCells(pivotLocal - board->gridContainer->GetRect().Center());
}

void BoardLoupe::ApplyPop(double now) {
    float scale = 1;
    if (!Motion::Reduced()) {
        const float p = std::clamp(static_cast<float>(now - shownAt_) / kPopSeconds, 0.0f, 1.0f);
        scale = kPopFrom + (1 - kPopFrom) * EaseOut(p);
    }
    host::Vec3& s = root_->Transform().localScale;
    if (!(s == host::Vec3{scale, scale, 1})) s = {scale, scale, 1};
}

void BoardLoupe::CopyCells(host::Vec2 fingerLocal) {
    const auto& grid = board->Grid();
    const float s = board->CurrentCellSize();
    const int rows = static_cast<int>(grid.size());
    const int cols = rows > 0 ? static_cast<int>(grid[0].size()) : 0;
    // Half the lens in the board's units, and a cell's worth more for the one cut by its edge.
    const float reach = side_ * 0.5f / (kScale * board->gridContainer->LocalToWorld().ScaleX());
    const float left = fingerLocal.x + static_cast<float>(cols) * s * 0.5f;
    const float top = static_cast<float>(rows) * s * 0.5f - fingerLocal.y;
    const int c0 = std::max(0, static_cast<int>(std::floor((left - reach) / s)));
    const int c1 = std::min(cols - 1, static_cast<int>(std::floor((left + reach) / s)));
    const int r0 = std::max(0, static_cast<int>(std::floor((top - reach) / s)));
    const int r1 = std::min(rows - 1, static_cast<int>(std::floor((top + reach) / s)));
    size_t used = 0;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const GridCell* source = grid[static_cast<size_t>(r)][static_cast<size_t>(c)].gridCell;
            GridCell* view = source != nullptr ? ViewAt(used) : nullptr;
            if (view == nullptr) continue;
            ++used;
            const host::RectTransform& from = source->RectT();
            host::RectTransform& to = view->RectT();
            to.anchorMin = to.anchorMax = {0.5f, 0.5f};
            to.anchoredPosition = from.anchoredPosition - fingerLocal;
            to.localScale = from.localScale;
            view->GetNode().SetActive(true);
            view->ShowAs(*source);
        }
    }
    for (size_t i = used; i < views_.size(); ++i) views_[i]->GetNode().SetActive(false);
}

GridCell* BoardLoupe::ViewAt(size_t index) {
    while (views_.size() <= index) {
        host::Node* node = cellTemplate ? cellTemplate.Instantiate(content_) : nullptr;
        GridCell* view = node != nullptr ? node->GetComponent<GridCell>() : nullptr;
        if (view == nullptr) return nullptr;
        views_.push_back(view);
    }
    return views_[index];
}

}  // namespace Larkspur::Tanglewire
