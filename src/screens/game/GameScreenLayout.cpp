/*
 * Computes the places of the counters, board and actions from the body's size, in one of two
 * arrangements chosen by its aspect ratio. Start calls Apply, and LateUpdate calls it again when
 * the size differs from the one last laid out for. The first Apply that has its parts records the
 * buttons' built positions and the row's size, which the upright arrangement restores after the
 * wide one has overwritten them. Both scale the board through PlaceBoard, and the wide one then
 * reads that scale back to set its columns against the board's edges.
 */
#include "screens/game/GameScreenLayout.h"

#include <algorithm>

#include "host/ui/RectTransform.h"

namespace Larkspur::Tanglewire {

namespace {
constexpr float kTopGap = 40;          // above the counters
constexpr float kCounterGap = 48;      // between counters side by side
constexpr float kRowFromBottom = 330;  // the action row's centre, upright
constexpr float kRewardFromBottom = 150;
constexpr float kColumnGap = 24;  // between the parts of a column, wide
constexpr float kPillHeight = 140;

void PlaceCentre(host::RectTransform* rect, host::Vec2 centre) {
    if (rect == nullptr) return;
    // Moving anchors and pivot to the middle is what makes `centre` an offset from the parent's
    // centre, however the part was built. Its size is left alone.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = centre;
}
}  // namespace

void GameScreenLayout::Start() {
    Apply();
}

void GameScreenLayout::LateUpdate() {
    if (body == nullptr) return;
    const host::Vec2 size = body->Size();
    // An exact comparison is enough, as laidOutFor_ is a copy of an earlier Size(). While Apply
    // returns early for a null board or actions, laidOutFor_ keeps its old value and the attempt
    // repeats each frame.
    if (size.x != laidOutFor_.x || size.y != laidOutFor_.y) Apply();
}

void GameScreenLayout::Apply() {
    if (body == nullptr || board == nullptr || actions == nullptr) return;
    // Must happen before the first arrangement, or the wide positions would be saved as the
    // upright ones.
    if (!captured_) {
        for (size_t i = 0; i < actionButtons.size(); ++i)
            if (actionButtons[i] != nullptr) uprightButtons_[i] = actionButtons[i]->anchoredPosition;
        uprightRowSize_ = actions->sizeDelta;
        captured_ = true;
    }
    const host::Vec2 size = body->Size();
    laidOutFor_ = size;
    // The height test prevents a division by zero; a body without height is laid out upright. 1920
    // x 920 gives about 2.09 and is wide, 1080 x 1760 gives about 0.61 and is upright.
    wide_ = size.y > 0 && size.x / size.y > kWideAspect;
    if (wide_)
        ApplyWide(size);
    else
        ApplyUpright(size);
}

void GameScreenLayout::PlaceBoard(host::Vec2 centre, host::Vec2 room) {
    // The shorter side of the room decides. The floor of 0.1 keeps the scale positive when the
    // margins use up all the room and it turns negative.
    const float scale = std::max(0.1f, std::min(room.x, room.y) / boardSide);
    PlaceCentre(board, centre);
    board->sizeDelta = {boardSide, boardSide};
    board->localScale = {scale, scale, 1};
}

// Positions are from the body's centre; y grows up.
void GameScreenLayout::ApplyUpright(host::Vec2 size) {
    const float top = size.y / 2, bottom = -size.y / 2;
    const float counterY = top - kTopGap - counterSize.y / 2;
    // Subtracting 1 puts the middle one of the three at 0; with the default size the others stand
    // at -344 and 344.
    for (size_t i = 0; i < counters.size(); ++i)
        PlaceCentre(counters[i], {(static_cast<float>(i) - 1) * (counterSize.x + kCounterGap), counterY});

    PlaceCentre(actions, {0, bottom + kRowFromBottom});
    actions->sizeDelta = uprightRowSize_;
    for (size_t i = 0; i < actionButtons.size(); ++i)
        if (actionButtons[i] != nullptr) actionButtons[i]->anchoredPosition = uprightButtons_[i];
    if (rewardSlot != nullptr) PlaceCentre(rewardSlot, {uprightButtons_[1].x, bottom + kRewardFromBottom});

    // The board fills what lies between the counters and the actions, across the width.
    const float roomTop = counterY - counterSize.y / 2 - kMargin;
    const float roomBottom = bottom + kRowFromBottom + kPillHeight / 2 + kMargin;
    // For a body of 1080 x 1760 with default sizes, roomTop is 642 and roomBottom -432: 1074 high
    // but 984 wide, so the width decides, the scale is 1 and the board is centred at y 105.
    PlaceBoard({0, (roomTop + roomBottom) / 2}, {size.x - 2 * kMargin, roomTop - roomBottom});
}

void GameScreenLayout::ApplyWide(host::Vec2 size) {
    // Counters left, actions right, each a column as wide as its widest part.
    const float pill = actionButtons[1] != nullptr ? actionButtons[1]->sizeDelta.x : 229;
    const float round = actionButtons[0] != nullptr ? actionButtons[0]->sizeDelta.x : 124;
    // The column must hold a pill with a round button beside it, or the two arrows. With the
    // fallback widths that is 229 + 24 + 124 = 377 against 272.
    const float rightColumn = std::max(pill + kColumnGap + round, 2 * round + kColumnGap);
    const float side = std::max(counterSize.x, rightColumn);
    const float room = std::min(size.y - 2 * kMargin, size.x - 2 * (side + 2 * kMargin));
    PlaceBoard({0, 0}, {room, room});
    // Taken from the real scale and not from `room`, because the floor in PlaceBoard can make the
    // board larger than its room.
    const float boardHalf = board->localScale.x * boardSide / 2;

    const float leftX = -boardHalf - kMargin - side / 2;
    const float counterStep = counterSize.y + kColumnGap;
    for (size_t i = 0; i < counters.size(); ++i)
        PlaceCentre(counters[i], {leftX, (1 - static_cast<float>(i)) * counterStep});

    // Hint, undo and reset stacked, the level arrows side by side under them.
    const float rightX = boardHalf + kMargin + side / 2;
    PlaceCentre(actions, {rightX, 0});
    const float step = kPillHeight + kColumnGap;
    actions->sizeDelta = {side, 4 * step};
    // With widths 229 and 124 this is -74: the pill ends at 40.5, and after the gap the rewarded
    // button runs from 64.5 to 188.5, exactly half of a 377 column.
    const float pillX = -(round + kColumnGap) / 2;  // leaves room for the rewarded-hints button
    const std::array<host::Vec2, 5> wide{{{-(round + kColumnGap) / 2, -1.5f * step},
                                          {pillX, 1.5f * step},
                                          {pillX, 0.5f * step},
                                          {pillX, -0.5f * step},
                                          {(round + kColumnGap) / 2, -1.5f * step}}};
    for (size_t i = 0; i < actionButtons.size(); ++i)
        if (actionButtons[i] != nullptr) actionButtons[i]->anchoredPosition = wide[i];
    // The slot is placed in the body's coordinates, hence rightX, while the buttons' positions are
    // relative to `actions`. The height matches entry 1 of the table.
    if (rewardSlot != nullptr)
        PlaceCentre(rewardSlot, {rightX + pillX + pill / 2 + kColumnGap + round / 2, 1.5f * step});
}

}  // namespace Larkspur::Tanglewire
