#pragma once
// The first-level guide: on the very first level of the first pack, a finger with a short
// fading trail shows a drag from one end point along its line to its twin, over and over. It
// hides at the first press on the board and comes back only when the level is set up again;
// once the player has joined a line (hints do not count), or has any level completed, it is
// done for good, kept in Preferences across restarts.
#include <vector>

#include <string>

#include "framework/events/EventHandler.h"
#include "host/math/Vec.h"
#include "host/scene/Component.h"

namespace host {
class Image;
class Node;
}  // namespace host

namespace Larkspur::Tanglewire {

class GameGrid;
class LevelData;

class FirstLevelGuide : public host::Component {
public:
    GameGrid* board = nullptr;
    host::Node* finger = nullptr;     // the fingertip; its trail follows it
    std::vector<host::Image*> trail;  // nearest to the finger first

    static constexpr float kCellsPerSecond = 3.0f;
    static constexpr float kRestSeconds = 0.6f;  // at each end of the drag

    // Adds the guide over the board's area (after the board, so it draws on top).
    static FirstLevelGuide* Build(host::Node& boardArea, GameGrid& board);

    bool IsShowing() const { return showing_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelStarted(const std::string& eventId, const EventData& data);
    bool ShouldShow();
    void SetShowing(bool shown);
    // The finger at `cells` cells along the path, the trail behind it.
    void Place(float cells, float alpha);
    host::Vec2 PathPoint(float cells) const;

    bool dismissed_ = false;  // pressed since the level was set up
    bool isEventHandlerRegistered_ = false;
    bool showing_ = false;
    float clock_ = 0;
    std::vector<host::Vec2> path_;  // cell centres in world units
};

}  // namespace Larkspur::Tanglewire
