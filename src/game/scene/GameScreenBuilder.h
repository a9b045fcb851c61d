#pragma once
// The game screen ("game"): the three counters, the board, and the row of actions under it
// (previous level, hint with the hint count, undo, reset, next level), with the rewarded-hints
// button below. Button names: "prev_level_button", "hint_button", "undo_button",
// "reset_button", "next_level_button", "reward_ad_button".

namespace host {
class Button;
class Node;
class Text;
}  // namespace host

namespace Larkspur {
class Screen;
}

namespace Larkspur::Tanglewire {

class FirstLevelGuide;
class GameGrid;

struct GameScreenParts {
    Screen* screen = nullptr;
    GameGrid* board = nullptr;
    host::Text* hintAmountText = nullptr;
    host::Button* hintButton = nullptr;
    host::Button* lastLevelButton = nullptr;
    host::Button* nextLevelButton = nullptr;
    host::Node* rewardSlot = nullptr;  // the node for the rewarded-hints button, placed and sized
    FirstLevelGuide* guide = nullptr;  // over the board, on the first level of the first pack
};

// Fills `root` (a node under the canvas). The board is built but not initialised: the game
// manager initialises it at its creation.
GameScreenParts BuildGameScreen(host::Node& root);

}  // namespace Larkspur::Tanglewire
