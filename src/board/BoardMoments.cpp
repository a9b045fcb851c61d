/*
 * Turns changes in the board's lines into short visual effects, sounds and a fading note.
 * OnCommitted compares each line's joined state with the copy kept in connected_, then either
 * starts the celebration or rings the ends of the lines that changed. Both paths go through Spawn,
 * which queues a timed effect on a pooled node; Update animates the queue each frame and returns
 * finished nodes to the pool. A line change that should stay silent must be followed by Resync, or
 * the next OnCommitted reports it.
 */
#include "board/BoardMoments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "board/BoardTheme.h"
#include "board/GameGrid.h"
#include "board/GridCell.h"
#include "framework/animation/Motion.h"
#include "framework/sound/SoundManager.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/time/Clock.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

namespace {

// Seconds. The wave steps one cell of distance per kWaveStep, quicker on big boards, so the whole
// board has lit up while the popup is still arriving.
constexpr float kJoinedRing = 0.35f;
constexpr float kBrokenRing = 0.3f;
constexpr float kEmptyPulse = 0.6f;
constexpr float kWaveStep = 0.035f;
constexpr float kWaveSpan =
    0.3f;  // the wave's whole sweep at most, so a big board lights up while the popup zooms in
constexpr float kWaveFlash = 0.45f;
constexpr float kBurst = 0.7f;
constexpr float kNoteFade = 0.25f;
constexpr float kNoteHold = 2.5f;

constexpr float kNoteHeight = 110;  // reference pixels
constexpr float kNoteFontSize = 40;

// 0 at both ends of the effect, 1 at its middle.
float Bump(float p) {
    return std::sin(std::numbers::pi_v<float> * std::clamp(p, 0.0f, 1.0f));
}

}  // namespace

// Entries follow the order of PlacedLines and OnCommitted matches them by index, so that order
// must hold between calls. Without a board the snapshot is left empty.
void BoardMoments::Resync() {
    connected_.clear();
    if (board == nullptr) return;
    for (const GameGrid::PlacedLine& line : board->PlacedLines()) connected_.push_back(line.IsConnected());
}

// Lines already joined at set-up go into the snapshot, so the first release does not ring them as
// new. Running effects and the note are cut off at once, and the nudge becomes available again.
void BoardMoments::OnLevelSetUp() {
    Resync();
    ClearEffects();
    nudgeGiven_ = false;
    noteStart_ = -1;
    if (note_ != nullptr) note_->SetActive(false);
}

void BoardMoments::OnCommitted(std::optional<CellPos> lastCell) {
    if (board == nullptr) return;
    // Copied first, because Resync overwrites connected_ with the new states.
    const std::vector<bool> wasConnected = connected_;
    Resync();
    // The snapshot is already current here, so returning early keeps the next comparison right. A
    // solved board skips the rings and sounds below.
    if (board->CheckLevelComplete()) {
        Celebrate(lastCell);
        return;
    }
    const auto& lines = board->PlacedLines();
    bool joined = false, broken = false, allJoined = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const GameGrid::PlacedLine& line = lines[i];
        // A line with no entry in the old snapshot counts as not joined before, so it rings if it
        // is joined now.
        const bool was = i < wasConnected.size() && wasConnected[i];
        const bool now = line.IsConnected();
        allJoined = allJoined && now;
        if (was == now) continue;
        const host::Color color = board->GetLineColor(line.lineIndex);
        const Kind kind = now ? Kind::JoinedRing : Kind::BrokenRing;
        Spawn(kind, line.EndCell1().cellPos, color, 0);
        Spawn(kind, line.EndCell2().cellPos, color, 0);
        (now ? joined : broken) = true;
    }
    if (SoundManager::Exists()) {
        // One sound a release: a pair joined outweighs another broken on the way.
        if (joined)
            SoundManager::Instance()->Play(kJoinedSound);
        else if (broken)
            SoundManager::Instance()->Play(kBrokenSound);
    }
    // allJoined stays true when there are no lines, so joined is needed as well; it also ties the
    // nudge to a change that has just joined a pair.
    if (allJoined && joined && !nudgeGiven_) Nudge();
}

// Rings and the note are removed first, so only the wave and the burst remain. Without a last cell
// the wave starts at row 0, column 0.
void BoardMoments::Celebrate(std::optional<CellPos> from) {
    ClearEffects();
    noteStart_ = -1;
    if (note_ != nullptr) note_->SetActive(false);
    const CellPos origin = from.value_or(CellPos{0, 0});
    const auto& grid = board->Grid();
    const int rows = static_cast<int>(grid.size()),
              cols = grid.empty() ? 0 : static_cast<int>(grid[0].size());
    // Distance is the larger of the row and column offsets, so a diagonal step counts like a
    // straight one. The minimum of 1 avoids dividing by zero on a single-cell board.
    const int farthest = std::max({origin.row, rows - 1 - origin.row, origin.col, cols - 1 - origin.col, 1});
    // At a farthest distance of 8 the full step applies and the last flash starts after 8 * 0.035
    // = 0.28 s; at 14 the step shrinks to 0.3 / 14, about 0.021 s.
    const float step = std::min(kWaveStep, kWaveSpan / static_cast<float>(farthest));
    // Kept for the burst when no line covers the origin cell.
    host::Color burst = BoardTheme::kText;
    for (const GameGrid::PlacedLine& line : board->PlacedLines()) {
        // Lighter than the line, so the flash reads through the popup's backdrop.
        const host::Color color =
            host::Color::Lerp(board->GetLineColor(line.lineIndex), host::Color::White(), 0.45f);
        for (const GameGrid::LineCellRef& cell : line.lineSegments) {
            const int distance =
                std::max(std::abs(cell->cellPos.row - origin.row), std::abs(cell->cellPos.col - origin.col));
            Spawn(Kind::WaveFlash, cell->cellPos, color, step * static_cast<float>(distance));
            if (cell->cellPos == origin) burst = color;
        }
    }
    Spawn(Kind::Burst, origin, burst, 0);
}

void BoardMoments::Nudge() {
    nudgeGiven_ = true;
    const auto& grid = board->Grid();
    const LevelData* level = board->CurrentLevelData();
    if (level == nullptr) return;
    // Indexed with the grid's own rows and columns, so the level data must cover at least the same
    // area.
    const auto& kinds = level->GridCells();
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c) {
            const int row = static_cast<int>(r), col = static_cast<int>(c);
            if (kinds[r][c] == LevelData::Normal && !grid[r][c].lineCell)
                Spawn(Kind::EmptyPulse, CellPos{row, col}, BoardTheme::kText, 0);
        }
    ShowNote();
}

// A request with no layer, board, container or cell view, or with a cell off the grid, is dropped.
// These checks come before TakeNode, so a dropped request takes nothing from the pool.
void BoardMoments::Spawn(Kind kind, const CellPos& cell, host::Color color, float delay) {
    if (layer == nullptr || board == nullptr || board->gridContainer == nullptr) return;
    const auto& grid = board->Grid();
    if (cell.row < 0 || cell.col < 0 || static_cast<size_t>(cell.row) >= grid.size() ||
        static_cast<size_t>(cell.col) >= grid[static_cast<size_t>(cell.row)].size())
        return;
    const GridCell* view = grid[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.col)].gridCell;
    if (view == nullptr) return;
    Effect e;
    e.node = TakeNode();
    e.image = e.node->GetComponent<host::Image>();
    e.cell = cell;
    e.kind = kind;
    e.start = host::Time::Now() + delay;
    e.color = color;
    const float s = board->CurrentCellSize();
    float side = s;
    switch (kind) {
        case Kind::JoinedRing:
            e.duration = kJoinedRing, e.peakScale = 1.35f, e.peakAlpha = 0.95f;
            // A ring 0.8 of a cell wide peaks at 0.8 * 1.35 = 1.08 cells, just past the cell's
            // edges.
            side = s * BoardTheme::kHintRingDiameter;
            break;
        case Kind::BrokenRing:
            e.duration = kBrokenRing, e.peakScale = 1.12f, e.peakAlpha = 0.45f;
            side = s * BoardTheme::kHintRingDiameter;
            break;
        case Kind::EmptyPulse:
            e.duration = kEmptyPulse, e.peakScale = 0.9f, e.peakAlpha = 0.3f;
            side = s * (1 - BoardTheme::kCellGap);
            break;
        case Kind::WaveFlash:
            e.duration = kWaveFlash, e.peakScale = 1.08f, e.peakAlpha = 0.85f;
            side = s * (1 - BoardTheme::kCellGap);
            break;
        case Kind::Burst:
            // The side stays at one cell, so the ring grows towards four cells across.
            e.duration = kBurst, e.peakScale = 4.0f, e.peakAlpha = 0.8f;
            break;
    }
    const bool ring = kind == Kind::JoinedRing || kind == Kind::BrokenRing || kind == Kind::Burst;
    // A pooled node still has the look of its last effect, so shape, sizes, colour and scale are
    // all set again here.
    e.image->shape = ring ? host::ImageShape::Ring : host::ImageShape::RoundedRect;
    e.image->ringThickness = side * 0.1f;
    e.image->cornerRadius = side * BoardTheme::kCellCornerRadius;
    e.image->color = color.WithAlpha(0);
    e.node->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f},
                              board->gridContainer->anchoredPosition + view->RectT().anchoredPosition,
                              {side, side});
    e.node->Transform().localScale = {1, 1, 1};
    e.node->SetActive(true);
    effects_.push_back(e);
}

// With an empty pool this needs a layer, which Spawn has checked. Raycasts are switched off only
// at creation, so reuse relies on that flag staying untouched.
host::Node* BoardMoments::TakeNode() {
    if (!spare_.empty()) {
        host::Node* n = spare_.back();
        spare_.pop_back();
        return n;
    }
    host::Node* n = layer->GetNode().CreateChild("moment_effect");
    auto* image = n->AddComponent<host::Image>();
    image->raycastTarget = false;
    return n;
}

// Also drops effects still waiting for their delay to pass.
void BoardMoments::ClearEffects() {
    for (Effect& e : effects_) {
        e.node->SetActive(false);
        spare_.push_back(e.node);
    }
    effects_.clear();
}

void BoardMoments::Update() {
    const double now = host::Time::Now();
    for (size_t i = 0; i < effects_.size();) {
        Effect& e = effects_[i];
        const float p = static_cast<float>((now - e.start) / e.duration);
        if (p >= 1) {
            e.node->SetActive(false);
            spare_.push_back(e.node);
            // The next effect moves into slot i, so i must not advance, and e no longer refers to
            // the finished one.
            effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // These values stand while p is negative, which keeps a delayed effect transparent until
        // its start.
        float alpha = 0, scale = 1;
        if (p >= 0) {
            if (e.kind == Kind::Burst) {
                // Grows from the last cell and fades as it goes.
                alpha = e.peakAlpha * (1 - p);
                // Halfway through, a burst has alpha 0.8 * 0.5 = 0.4 and scale 1 + 3 * 0.5 = 2.5.
                scale = 1 + (e.peakScale - 1) * p;
            } else {
                alpha = e.peakAlpha * Bump(p);
                scale = 1 + (e.peakScale - 1) * Bump(p);
            }
        }
        // Reduced motion: every effect keeps its timing and colour but only fades, nothing grows.
        if (Larkspur::Motion::Reduced()) scale = 1;
        e.image->color = e.color.WithAlpha(alpha);
        e.node->Transform().localScale = {scale, scale, 1};
        ++i;
    }
    if (noteStart_ >= 0) ApplyNote(now);
}

void BoardMoments::ShowNote() {
    if (layer == nullptr) return;
    if (note_ == nullptr) BuildNote();
    noteStart_ = host::Time::Now();
    // Over the board's lower part, clear of the line just finished in most boards' middle.
    const float boardHeight = board->CurrentCellSize() * static_cast<float>(board->Grid().size());
    // Kept between 700 and 900 units: six columns of 100 give 600 and are raised to 700, ten give
    // 1000 and are cut to 900.
    const float width =
        std::max(board->CurrentCellSize() * static_cast<float>(board->Grid().front().size()), 700.0f);
    note_->Transform().Place({0.5f, 0.5f}, {0.5f, 0.0f},
                             board->gridContainer->anchoredPosition + host::Vec2{0, -boardHeight / 2 + 24},
                             {std::min(width, 900.0f), kNoteHeight});
    note_->SetActive(true);
    // Applied at once, so the note starts at alpha 0 and not with colours left from an earlier
    // showing.
    ApplyNote(noteStart_);
}

void BoardMoments::BuildNote() {
    note_ = layer->GetNode().CreateChild("not_full_note");
    notePanel_ = note_->AddComponent<host::Image>();
    notePanel_->shape = host::ImageShape::RoundedRect;
    // Half the height makes the panel's ends fully round.
    notePanel_->cornerRadius = kNoteHeight / 2;
    notePanel_->raycastTarget = false;
    host::Node* label = note_->CreateChild("not_full_note_text");
    label->Transform().StretchToParent();
    noteText_ = label->AddComponent<host::Text>();
    noteText_->text = Strings::Get("game.not_full");
    noteText_->fontSize = kNoteFontSize;
    noteText_->wrap = false;
    noteText_->raycastTarget = false;
}

// Fades in over 0.25 s, holds for 2.5 s and fades out over 0.25 s, 3 s in all; at 2.875 s alpha is
// 0.125 / 0.25 = 0.5. Resetting noteStart_ at the end stops Update from calling this again.
void BoardMoments::ApplyNote(double now) {
    const auto t = static_cast<float>(now - noteStart_);
    if (t >= kNoteHold + 2 * kNoteFade) {
        note_->SetActive(false);
        noteStart_ = -1;
        return;
    }
    const float alpha = std::min({1.0f, t / kNoteFade, (kNoteHold + 2 * kNoteFade - t) / kNoteFade});
    notePanel_->color = BoardTheme::Hex(0x1C2333, 0.94f * alpha);
    noteText_->color = BoardTheme::kText.WithAlpha(alpha);
}

// Covers end-point rings as well as empty-cell pulses, once their start has come. A cell with two
// such effects is listed twice.
std::vector<CellPos> BoardMoments::PulsingCells() const {
    const double now = host::Time::Now();
    std::vector<CellPos> cells;
    for (const Effect& e : effects_)
        if (e.kind != Kind::WaveFlash && e.kind != Kind::Burst && now >= e.start) cells.push_back(e.cell);
    return cells;
}

// Counts flashes still waiting to start, but not the burst, which can outlast a short wave: a
// farthest flash at distance 4 ends after 0.14 + 0.45 = 0.59 s, the burst after 0.7 s.
bool BoardMoments::IsCelebrating() const {
    return std::any_of(effects_.begin(), effects_.end(),
                       [](const Effect& e) { return e.kind == Kind::WaveFlash; });
}

std::string BoardMoments::VisibleNote() const {
    return noteStart_ >= 0 && noteText_ != nullptr ? noteText_->text : std::string();
}

}  // namespace Larkspur::Tanglewire
