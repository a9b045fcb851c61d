/*
 * Builds a playable board without a window and drives it with pointer events aimed at cells. The
 * constructor wires display, canvas, event manager and board; Load then hands the board a level
 * and the fixture's save, after which Press, Move and Release turn a row and column into a screen
 * point for the router. The board works on the fixture's own `level` and `save`, so tests read
 * results from there or from the board.
 */
#include "board/BoardFixture.h"

#include <any>

#include "board/GameGridBuilder.h"
#include "board/GridCell.h"
#include "host/platform/Display.h"
#include "host/platform/Resources.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"

namespace boardtest {

// Gives a name line followed by JSON. One row ".#" with the line {0,0,0,1} becomes "cells":[[0,1]]
// and "line_coords":[[0,0,0,1]]. At least one row is needed, and the first sets the column count.
std::string LevelText(const std::vector<std::string>& rows, const std::vector<std::vector<int>>& lines) {
    std::string cells;
    for (const std::string& row : rows) {
        std::string r;
        for (char ch : row)
            r += std::string(r.empty() ? "" : ",") + (ch == '#' ? "1" : ch == ' ' ? "2" : "0");
        cells += (cells.empty() ? "[" : ",[") + r + "]";
    }
    std::string coords;
    for (const auto& line : lines) {
        std::string l;
        for (int v : line) l += (l.empty() ? "" : ",") + std::to_string(v);
        coords += (coords.empty() ? "[" : ",[") + l + "]";
    }
    return "test-level\n{\"rows\":" + std::to_string(rows.size()) +
           ",\"cols\":" + std::to_string(rows[0].size()) + ",\"cells\":[" + cells + "],\"line_coords\":[" +
           coords + "]}";
}

BoardTest::BoardTest(bool startEvents) {
    host::Display::Set(1080, 1920, 320);
    host::Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();
    events = scene.CreateNode("events")->AddComponent<Larkspur::GameEventManager>();
    events->RegisterEventHandler(
        Larkspur::GameEventManager::EventId_ActiveLevelCompleted,
        Larkspur::EventHandler([this](const std::string&, const Larkspur::EventData& data) {
            // The cast throws if the event's first value is not an int.
            completions.push_back(std::any_cast<int>(data.at(0)));
        }));

    host::Node* area = canvas->CreateChild("board");
    area->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    board = Larkspur::Tanglewire::BuildGameGrid(*area);
    moves = canvas->CreateChild("moves")->AddComponent<host::Text>();
    lines = canvas->CreateChild("lines")->AddComponent<host::Text>();
    fill = canvas->CreateChild("fill")->AddComponent<host::Text>();
    host::Node* undoNode = canvas->CreateChild("undo");
    undoNode->Transform().Place({0, 0}, {0, 0}, {0, 0}, {100, 100});
    undoNode->AddComponent<host::Image>();
    undo = undoNode->AddComponent<host::Button>();
    // The labels must not catch presses meant for the board.
    for (host::Text* t : {moves, lines, fill}) t->raycastTarget = false;
    board->moveAmountText = moves;
    board->lineAmountText = lines;
    board->fillAmountText = fill;
    board->undoButton = undo;
    board->Initialize();
    if (startEvents) scene.Tick(1 / 60.0f);
}

void BoardTest::Load(const std::string& levelText) {
    // The board receives plain pointers, so loading again ends the old level and whatever still
    // refers to it.
    level = std::make_unique<LevelData>(host::TextAsset::FromText("test-level", levelText), "pack", 0);
    board->SetupLevel(level.get(), &save);
}

void BoardTest::LoadWith(const std::string& levelText, const std::vector<Path>& paths) {
    // Replaces the paths alone; the save's other fields, such as the move count, keep their
    // values.
    save.placedLineSegments = paths;
    Load(levelText);
}

host::Vec2 BoardTest::At(int row, int col) const {
    auto p = board->CellScreenCenter(row, col);
    EXPECT_TRUE(p.has_value()) << "no cell " << row << "," << col;
    // A cell that is not there fails the test, which then goes on with a zero point.
    return p.value_or(host::Vec2{});
}

void BoardTest::Press(int row, int col, int pointer) {
    router.Press(pointer, At(row, col));
}
void BoardTest::Move(int row, int col, int pointer) {
    router.Move(pointer, At(row, col));
}
void BoardTest::Release(int row, int col, int pointer) {
    router.Release(pointer, At(row, col));
}

// Needs at least one cell. Three cells give a press, two moves and a release on the third.
void BoardTest::Draw(std::initializer_list<CellPos> cells) {
    const CellPos* first = cells.begin();
    Press(first->row, first->col);
    for (const CellPos* p = first + 1; p != cells.end(); ++p) Move(p->row, p->col);
    const CellPos* last = cells.end() - 1;
    Release(last->row, last->col);
}

Path BoardTest::PathOf(int line) const {
    Path out;
    for (const auto& cell : Line(line).lineSegments) out.push_back(cell->cellPos);
    return out;
}

GridCell& BoardTest::View(int row, int col) const {
    return *board->Grid()[static_cast<size_t>(row)][static_cast<size_t>(col)].gridCell;
}

}  // namespace boardtest
