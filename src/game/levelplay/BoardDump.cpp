/*
 * Turns the live board and its save data into one compact JSON object with the lines as placed,
 * the lines as saved, the counter texts and the loupe. Small helpers convert paths, nullable texts
 * and the loupe, and an absent part becomes null, so the set of keys stays the same from dump to
 * dump. Without level data or save data there is no object at all, just "null".
 */
#include "game/levelplay/BoardDump.h"

#include <nlohmann/json.hpp>

#include "board/BoardLoupe.h"
#include "board/GameGrid.h"
#include "board/LevelSaveData.h"
#include "host/platform/Display.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

namespace {

using Json = nlohmann::ordered_json;

// Row and column alternate in one flat array: the path (0,1), (0,2) becomes [0,1,0,2], and n cells
// give 2n numbers.
Json Flat(const std::vector<CellPos>& path) {
    Json out = Json::array();
    for (const CellPos& p : path) {
        out.push_back(p.row);
        out.push_back(p.col);
    }
    return out;
}

const char* StateName(GameGrid::DrawState state) {
    switch (state) {
        case GameGrid::DrawState::Active:
            return "Active";
        case GameGrid::DrawState::Disabled:
            return "Disabled";
        default:
            return "None";
    }
}

// A missing widget gives null and a blank one gives "", so the two can be told apart.
Json TextOf(const host::Text* text) {
    return text != nullptr ? Json(text->text) : Json(nullptr);
}

// Display pixels with the origin at the top left, like the script's coordinates.
Json LoupeOf(const BoardLoupe* loupe) {
    if (loupe == nullptr) return nullptr;
    const bool visible = loupe->Visible();
    Json out;
    out["visible"] = visible;
    out["x"] = visible ? Json(loupe->Center().x) : Json(nullptr);
    // Subtracting from the display height flips the origin: with a height of 800, a centre at y
    // 600 is reported as 200.
    out["y"] =
        visible ? Json(static_cast<float>(host::Display::Height()) - loupe->Center().y) : Json(nullptr);
    out["side"] = visible ? Json(loupe->Side()) : Json(nullptr);
    out["scale"] = BoardLoupe::kScale;
    return out;
}

}  // namespace

std::string BoardDumpJson(const GameGrid& board, int eventsSinceSetup) {
    const LevelData* level = board.CurrentLevelData();
    const LevelSaveData* save = board.CurrentLevelSaveData();
    if (level == nullptr || save == nullptr) return "null";
    Json lines = Json::array(), connected = Json::array();
    for (const std::vector<CellPos>& path : board.GetPlacedLineSegmentCellPositions())
        lines.push_back(Flat(path));
    for (const GameGrid::PlacedLine& line : board.PlacedLines()) connected.push_back(line.IsConnected());
    // Stays null when the save holds no list of lines; a list that is there but empty gives [].
    Json saved = nullptr;
    if (save->placedLineSegments) {
        saved = Json::array();
        for (const std::vector<CellPos>& path : *save->placedLineSegments) saved.push_back(Flat(path));
    }
    Json out;
    out["level_id"] = level->Id() ? Json(*level->Id()) : Json(nullptr);
    out["rows"] = level->GridRows();
    out["cols"] = level->GridCols();
    out["lines"] = std::move(lines);
    out["connected"] = std::move(connected);
    out["saved"] = std::move(saved);
    out["moves"] = save->numMoves;
    out["moves_text"] = TextOf(board.moveAmountText);
    out["lines_text"] = TextOf(board.lineAmountText);
    out["fill_text"] = TextOf(board.fillAmountText);
    // A board without an undo button reads as false, just like a button that cannot be pressed.
    out["undo"] = board.undoButton != nullptr && board.undoButton->interactable;
    out["hints"] = save->hintLineIndices;
    out["complete"] = board.CheckLevelComplete();
    out["draw_state"] = StateName(board.GetDrawState());
    out["active_line"] = board.ActiveLineIndex();
    out["cell_size"] = board.CurrentCellSize();
    out["events"] = eventsSinceSetup;
    out["loupe"] = LoupeOf(board.loupe);
    return out.dump();
}

}  // namespace Larkspur::Tanglewire
