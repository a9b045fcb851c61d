#pragma once
// A real board on a headless scene: a canvas at the reference size, the game event manager (past
// its first frame unless asked otherwise), and the board with its counters and undo button.
// Levels are written as rows of cells ('.' normal, '#' block, ' ' blank) and flat line arrays.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/GameGrid.h"
#include "board/LevelSaveData.h"
#include "framework/events/GameEventManager.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Text.h"
#include "levels/LevelData.h"
#include "support/LogCapture.h"

namespace boardtest {

using Larkspur::Tanglewire::CellPos;
using Larkspur::Tanglewire::GameGrid;
using Larkspur::Tanglewire::GridCell;
using Larkspur::Tanglewire::LevelData;
using Larkspur::Tanglewire::LevelSaveData;
using Path = std::vector<CellPos>;

std::string LevelText(const std::vector<std::string>& rows, const std::vector<std::vector<int>>& lines);

class BoardTest : public ::testing::Test {
protected:
    explicit BoardTest(bool startEvents = true);

    // Sets the level up with the fixture's saved board (fill `save` first to restore one).
    void Load(const std::string& levelText);
    // Rebuilds the saved board from paths, then sets the level up.
    void LoadWith(const std::string& levelText, const std::vector<Path>& board);

    host::Vec2 At(int row, int col) const;
    void Press(int row, int col, int pointer = 0);
    void Move(int row, int col, int pointer = 0);
    void Release(int row, int col, int pointer = 0);
    // Press on the first cell, one move per following cell, release on the last.
    void Draw(std::initializer_list<CellPos> cells);

    Path PathOf(int line) const;
    const GameGrid::PlacedLine& Line(int line) const {
        return board->PlacedLines()[static_cast<size_t>(line)];
    }
    GridCell& View(int row, int col) const;
    int Moves() const { return save.numMoves; }

    testsupport::LogCapture log;
    host::Scene scene;
    host::PointerRouter router{scene};
    Larkspur::GameEventManager* events = nullptr;
    GameGrid* board = nullptr;
    host::Text* moves = nullptr;
    host::Text* lines = nullptr;
    host::Text* fill = nullptr;
    host::Button* undo = nullptr;
    std::vector<int> completions;  // move counts of every "ActiveLevelCompleted" received
    std::unique_ptr<LevelData> level;
    LevelSaveData save;
};

}  // namespace boardtest

namespace Larkspur::Tanglewire {
// Readable positions in test failures.
inline void PrintTo(const CellPos& p, std::ostream* os) {
    *os << p.ToString();
}
}  // namespace Larkspur::Tanglewire
