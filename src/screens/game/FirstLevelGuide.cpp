/*
 * Plays a looping drag along the first line of the first level until the player has shown they can
 * do it. Update asks ShouldShow every frame, which also gathers the line's cell centres into
 * path_, then turns the clock into a distance along the path and an opacity for Place to draw.
 * Hiding has two strengths: dismissed_ lasts until the next level start event, while the flag in
 * Preferences ends the guide for good.
 */
#include "screens/game/FirstLevelGuide.h"

#include <algorithm>
#include <cmath>

#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "board/LevelSaveData.h"
#include "framework/events/GameEventManager.h"
#include "host/scene/Node.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"
#include "host/ui/Image.h"
#include "levels/LevelData.h"
#include "progress/GameManager.h"
#include "progress/Preferences.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr int kTrailDots = 6;
// The sixth dot trails the finger by 6 x 0.18 = 1.08 cells.
constexpr float kTrailSpacing = 0.18f;  // cells between trail dots
const host::Color kFinger{1, 1, 1, 0.9f};

bool IsFirstLevel(const LevelData* level) {
    if (level == nullptr || !GameManager::Exists()) return false;
    auto bundles = GameManager::Instance()->BundleInfos();
    // Checked before front() is used, which needs a non-empty list. An empty catalogue has no
    // first level.
    if (bundles.empty() || bundles.front().packInfos.empty()) return false;
    return level->PackId() == bundles.front().packInfos.front().packId && level->LevelIndex() == 0;
}

// A line the player joined: both ends reached, and not laid by a hint.
bool PlayerJoinedALine(const GameGrid& board) {
    const LevelSaveData* saved = board.CurrentLevelSaveData();
    for (const GameGrid::PlacedLine& line : board.PlacedLines()) {
        if (!line.IsConnected()) continue;
        // Without save data no line can be put down to a hint, so any connected line counts as the
        // player's.
        const bool byHint =
            saved != nullptr && std::find(saved->hintLineIndices.begin(), saved->hintLineIndices.end(),
                                          line.lineIndex) != saved->hintLineIndices.end();
        if (!byHint) return true;
    }
    return false;
}

}  // namespace

FirstLevelGuide* FirstLevelGuide::Build(host::Node& boardArea, GameGrid& board) {
    host::Node* layer = boardArea.CreateChild("first_level_guide");
    layer->Transform().StretchToParent();
    auto* guide = layer->AddComponent<FirstLevelGuide>();
    guide->board = &board;
    for (int i = kTrailDots; i >= 1; --i) {  // farthest first, so the nearer ones draw over them
        host::Node* dot = layer->CreateChild("guide_trail");
        dot->Transform().sizeDelta = {10, 10};
        auto* image = dot->AddComponent<host::Image>();
        image->shape = host::ImageShape::Ellipse;
        // None of the guide's images takes pointer input, so a press on the finger or trail
        // reaches the board beneath.
        image->raycastTarget = false;
        // Inserting at the front turns the creation order round: the farthest dot is made first
        // but ends up last, so trail[0] is the nearest, as Place expects.
        guide->trail.insert(guide->trail.begin(), image);
    }
    guide->finger = layer->CreateChild("guide_finger");
    auto* tip = guide->finger->AddComponent<host::Image>();
    tip->shape = host::ImageShape::Ring;
    tip->raycastTarget = false;
    auto* core = guide->finger->CreateChild("guide_finger_core");
    core->Transform().StretchToParent();
    // Inset by 12 on each side, so the filled core stays clear of the outer edge of the ring.
    core->Transform().SetOffsetMin({12, 12});
    core->Transform().SetOffsetMax({-12, -12});
    auto* fill = core->AddComponent<host::Image>();
    fill->shape = host::ImageShape::Ellipse;
    fill->raycastTarget = false;
    guide->SetShowing(false);
    return guide;
}

void FirstLevelGuide::Start() {
    if (GameEventManager* events = GameEventManager::Exists() ? GameEventManager::Instance() : nullptr) {
        events->RegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                     EventHandler(this, &FirstLevelGuide::OnLevelStarted));
        isEventHandlerRegistered_ = true;
    }
}

void FirstLevelGuide::OnDestroy() {
    // The handler points at this object, so it must be removed before the object goes. The manager
    // may already be gone at shutdown, hence the second test.
    if (isEventHandlerRegistered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(
            GameEventManager::EventId_LevelStarted, EventHandler(this, &FirstLevelGuide::OnLevelStarted));
    isEventHandlerRegistered_ = false;
}

// A new start of a level: a press on the last board no longer holds the guide back.
void FirstLevelGuide::OnLevelStarted(const std::string&, const EventData&) {
    dismissed_ = false;
}

void FirstLevelGuide::Update() {
    const bool shown = ShouldShow();
    if (shown != showing_) {
        SetShowing(shown);
        // Each appearance starts at the first end, fully transparent, instead of partway through a
        // drag.
        clock_ = 0;
    }
    if (!showing_ || path_.size() < 2) return;
    host::FrameRequests::Next();  // it moves every frame, so a resting window must not sleep

    // Rest on the first end, drag to the twin, rest there, fade, and again.
    const float length = static_cast<float>(path_.size() - 1);
    const float drag = length / kCellsPerSecond;
    const float cycle = kRestSeconds + drag + kRestSeconds;
    clock_ = std::fmod(clock_ + host::Time::DeltaTime(), cycle);
    float cells = 0, alpha = 1;
    if (clock_ < kRestSeconds) {
        // The first rest doubles as the fade-in, from 0 to 1.
        alpha = clock_ / kRestSeconds;
    } else if (clock_ < kRestSeconds + drag) {
        cells = (clock_ - kRestSeconds) * kCellsPerSecond;
    } else {
        cells = length;
        alpha = 1 - (clock_ - kRestSeconds - drag) / kRestSeconds;
    }
    Place(cells, alpha);
}

// More than a question: it can store the guide as done, note a press and rebuild path_. Update
// calls it once per frame, before it uses the path.
bool FirstLevelGuide::ShouldShow() {
    Preferences* preferences = Preferences::Exists() ? Preferences::Instance() : nullptr;
    if (board == nullptr || preferences == nullptr || preferences->GuideDone()) return false;
    const LevelData* level = board->CurrentLevelData();
    if (!IsFirstLevel(level)) return false;
    // A completed level anywhere (a save from before the guide) means lines were joined.
    if (PlayerJoinedALine(*board) || !GameManager::Instance()->PackLastCompletedLevel().Empty()) {
        preferences->SetGuideDone();
        return false;
    }
    // Remembered, because the pointer is active just during the press and the guide would
    // otherwise return on release.
    if (board->IsPointerActive()) dismissed_ = true;
    if (dismissed_) return false;
    // Taken afresh every frame: the board is laid out again when the display changes.
    path_.clear();
    if (!level->LinePositions().empty())
        for (const CellPos& p : level->LinePositions().front())
            if (auto centre = board->CellScreenCenter(p.row, p.col)) path_.push_back(*centre);
    return path_.size() >= 2;
}

void FirstLevelGuide::SetShowing(bool shown) {
    showing_ = shown;
    if (finger != nullptr) finger->SetActive(shown);
    for (host::Image* dot : trail) dot->GetNode().SetActive(shown);
}

// Needs at least two points, or size() - 2 would wrap round; Update makes sure of that. Distances
// outside the path are held at its ends.
host::Vec2 FirstLevelGuide::PathPoint(float cells) const {
    const float last = static_cast<float>(path_.size() - 1);
    cells = std::clamp(cells, 0.0f, last);
    // Stops at the last segment so that i + 1 exists. With 4 points, 3 cells gives i = 2 and t =
    // 1, which is exactly the last point.
    const size_t i = std::min(static_cast<size_t>(cells), path_.size() - 2);
    const float t = cells - static_cast<float>(i);
    return path_[i] + (path_[i + 1] - path_[i]) * t;
}

void FirstLevelGuide::Place(float cells, float alpha) {
    const float cell = board != nullptr ? board->CurrentCellSize() : 0;
    if (finger != nullptr) {
        finger->Transform().sizeDelta = {cell * 0.7f, cell * 0.7f};
        finger->Transform().SetPosition(PathPoint(cells));
        // At full alpha the ring gets an opacity of 0.9 and the core 0.9 x 0.7 = 0.63.
        for (host::Image* image : finger->GetComponentsInChildren<host::Image>())
            image->color =
                kFinger.WithAlpha(kFinger.a * alpha * (image->shape == host::ImageShape::Ring ? 1 : 0.7f));
    }
    for (size_t k = 0; k < trail.size(); ++k) {
        const float behind = static_cast<float>(k + 1) * kTrailSpacing;
        // Dividing by one more than the number of dots keeps the last one visible: with six dots,
        // fade runs from 6/7 for the nearest to 1/7 for the farthest.
        const float fade = 1 - static_cast<float>(k + 1) / static_cast<float>(trail.size() + 1);
        host::Image* dot = trail[k];
        // A dot appears once the finger has moved far enough to leave it behind. Otherwise
        // PathPoint would hold the whole trail on the first cell at the start. This must follow
        // SetShowing, which switches every dot on.
        dot->GetNode().SetActive(cells >= behind);
        // The size shrinks more gently than the opacity, from about 0.28 of a cell for the nearest
        // of six dots to 0.17 for the farthest.
        const float size = cell * 0.3f * (0.5f + 0.5f * fade);
        dot->Transform().sizeDelta = {size, size};
        dot->Transform().SetPosition(PathPoint(cells - behind));
        dot->color = kFinger.WithAlpha(0.6f * fade * alpha);
    }
}

}  // namespace Larkspur::Tanglewire
