#pragma once
// BoardMoments: what the board says back to the player beyond the lines themselves. A joined pair
// rings its two end points and plays "pair-joined"; a joined line that gets broken rings them
// softly and plays "line-broken"; when every pair is joined but cells are still empty, the empty
// cells pulse once and a short note says why the level is not done (once per level visit); a
// solved board lights its lines in a wave from the last move, with a burst there.
//
// Nothing here takes the pointer or holds up the game: the effects are drawn on a layer of their
// own over the cells and run on their own clock, so the level complete popup opens and takes
// input exactly as it does without them.
//
// Life: GameGrid calls OnLevelSetUp after every set-up, OnCommitted after every release it commits
// and every hint, and Resync after an undo or a reset. The effect nodes are made on first use and kept for
// reuse.
#include <optional>
#include <string_view>
#include <vector>

#include "host/math/Vec.h"
#include "host/scene/Component.h"
#include "levels/CellPos.h"

namespace host {
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class GameGrid;

class BoardMoments : public host::Component {
public:
    static constexpr std::string_view kJoinedSound = "pair-joined";
    static constexpr std::string_view kBrokenSound = "line-broken";

    // Set up in the scene.
    GameGrid* board = nullptr;
    host::RectTransform* layer = nullptr;  // stretched over the board's area, above the cells

    void OnLevelSetUp();
    // After a release or a hint: compares each line's joined state with the last one seen.
    // `lastCell` is where the change ended (the wave starts there).
    void OnCommitted(std::optional<CellPos> lastCell);
    // After an undo or a reset: takes the joined states as they are, quietly.
    void Resync();

    // For the script driver and tests.
    std::vector<CellPos> PulsingCells() const;
    bool IsCelebrating() const;
    bool NudgeGivenThisVisit() const { return nudgeGiven_; }
    // The note's text while it shows, else empty.
    std::string VisibleNote() const;

protected:
    void Update() override;

private:
    enum class Kind { JoinedRing, BrokenRing, EmptyPulse, WaveFlash, Burst };
    struct Effect {
        host::Node* node = nullptr;
        host::Image* image = nullptr;
        CellPos cell;
        Kind kind = Kind::JoinedRing;
        double start = 0;  // game time in seconds at which it shows
        float duration = 0;
        float peakScale = 1;
        float peakAlpha = 1;
        host::Color color;
    };

    void Spawn(Kind kind, const CellPos& cell, host::Color color, float delay);
    void Celebrate(std::optional<CellPos> from);
    void Nudge();
    void ShowNote();
    void ClearEffects();
    host::Node* TakeNode();
    void BuildNote();
    void ApplyNote(double now);

    std::vector<bool> connected_;  // each line's joined state when last seen
    std::vector<Effect> effects_;
    std::vector<host::Node*> spare_;
    bool nudgeGiven_ = false;
    host::Node* note_ = nullptr;
    host::Image* notePanel_ = nullptr;
    host::Text* noteText_ = nullptr;
    double noteStart_ = -1;  // game time the note appeared; negative while hidden
};

}  // namespace Larkspur::Tanglewire
