/*
 * Turns one level's text into an id, a grid of cell kinds and a list of lines, and judges whether
 * a board can be made of them. The text is an id line followed by a JSON object. Work is put off
 * until a getter needs it: the text is fetched once, then the id and the JSON are parsed
 * separately from that kept copy, each behind its own flag. The getters hand out what was parsed
 * without judging it, so IsUsable has to be asked before the grid and lines are relied on.
 */
#include "levels/LevelData.h"

#include <set>
#include <string_view>

#include "host/platform/Log.h"
#include "host/services/Json.h"

namespace Larkspur::Tanglewire {

namespace {

// Rows keep whatever length the file gives them; FileProblem later compares each with "cols".
std::vector<std::vector<std::int32_t>> ParseGridCells(const std::vector<host::JsonNode>& rows) {
    std::vector<std::vector<std::int32_t>> cells;
    cells.reserve(rows.size());
    for (const host::JsonNode& row : rows) {
        std::vector<std::int32_t>& out = cells.emplace_back();
        for (const host::JsonNode& kind : row.AsArray()) out.push_back(kind.AsInt());
    }
    return cells;
}

// Each line is a flat array of row and column in turn: [0, 1, 0, 2] becomes the positions 0_1 and
// 0_2.
std::vector<std::vector<CellPos>> ParseLinePositions(const std::vector<host::JsonNode>& lines) {
    std::vector<std::vector<CellPos>> positions;
    positions.reserve(lines.size());
    for (const host::JsonNode& line : lines) {
        std::vector<CellPos>& out = positions.emplace_back();
        // An odd-length array reads its last row with column 0: the missing element reads as 0.
        for (size_t k = 0; k < line.Count(); k += 2) out.emplace_back(line[k].AsInt(), line[k + 1].AsInt());
    }
    return positions;
}

// A missing key reads as an empty list; a present value that is not an array cannot be read.
bool ReadList(const host::JsonNode& json, std::string_view key, std::vector<host::JsonNode>& out) {
    if (!json.Has(key)) return true;
    host::JsonNode value = json[key];
    if (!value.IsArray()) return false;
    out = value.AsArray();
    return true;
}

}  // namespace

LevelData::LevelData(host::TextAsset levelFile, std::string packId, std::int32_t levelIndex)
    : levelFile_(std::move(levelFile)), packId_(std::move(packId)), levelIndex_(levelIndex) {
    levelFileName_ = levelFile_->Name();
}

// The asset is let go once its text has been taken, so a file that yields empty text is not read
// again on the next call. The returned reference is to the kept copy.
const std::string& LevelData::LevelFileText() const {
    if ((!levelFileText_ || levelFileText_->empty()) && levelFile_) {
        levelFileText_ = levelFile_->Text();
        levelFile_.reset();
    }
    if (!levelFileText_) levelFileText_.emplace();
    return *levelFileText_;
}

// Needs only the text before the first line feed, so asking for the id does not cost a JSON parse.
// With no line feed, or an empty first line, id_ is left unset.
void LevelData::ParseLevelId() const {
    if (isIdParsed_) return;
    const std::string& text = LevelFileText();
    size_t p = text.find('\n');
    if (p != std::string::npos && p >= 1) id_ = text.substr(0, p);
    isIdParsed_ = true;
}

void LevelData::ParseLevelFile() const {
    if (isFileParsed_) return;
    // Set before the work, so a file that fails is not parsed again and its parseProblem_ stands.
    isFileParsed_ = true;
    const std::string& text = LevelFileText();
    size_t p = text.find('\n');
    if (p == std::string::npos) {
        parseProblem_ =
            text.empty() ? "the file is empty or cannot be read" : "the file has no line feed after its id";
        return;
    }
    // If the line feed is the last character, p + 1 equals the text's size, which substr accepts
    // and answers with an empty view.
    host::JsonNode json = host::JsonNode::Parse(std::string_view(text).substr(p + 1));
    if (!json.IsObject()) {
        parseProblem_ = "the text after the id is not a JSON object";
        return;
    }
    gridRows_ = json["rows"].AsInt();
    gridCols_ = json["cols"].AsInt();
    std::vector<host::JsonNode> cells;
    std::vector<host::JsonNode> lines;
    if (!ReadList(json, "cells", cells))
        parseProblem_ = "\"cells\" is not an array";
    else if (!ReadList(json, "line_coords", lines))
        parseProblem_ = "\"line_coords\" is not an array";
    // Runs after a list problem too: the list that could not be read is still empty here, and
    // parseProblem_ makes FileProblem refuse the level.
    gridCells_ = ParseGridCells(cells);
    linePositions_ = ParseLinePositions(lines);
}

const std::optional<std::string>& LevelData::Id() const {
    ParseLevelId();
    return id_;
}

std::int32_t LevelData::GridRows() const {
    ParseLevelFile();
    return gridRows_;
}

std::int32_t LevelData::GridCols() const {
    ParseLevelFile();
    return gridCols_;
}

const std::vector<std::vector<std::int32_t>>& LevelData::GridCells() const {
    ParseLevelFile();
    return gridCells_;
}

const std::vector<std::vector<CellPos>>& LevelData::LinePositions() const {
    ParseLevelFile();
    return linePositions_;
}

// The verdict is kept, so the checks run once and a bad level is logged once, however often it is
// asked.
bool LevelData::IsUsable() const {
    if (!isUsable_) {
        std::string problem = FileProblem();
        if (problem.empty() && (gridRows_ > MaxGridSide || gridCols_ > MaxGridSide))
            problem = "the grid is " + std::to_string(gridCols_) + " x " + std::to_string(gridRows_) +
                      " cells, larger than the largest board of " + std::to_string(MaxGridSide) + " x " +
                      std::to_string(MaxGridSide);
        isUsable_ = problem.empty();
        if (!problem.empty())
            host::Log::Error("[LevelData] Level " + DisplayName() + " cannot be used: " + problem);
    }
    return *isUsable_;
}

// Returns the first problem found, or an empty string. The order matters: the row count and row
// lengths are proven before kindAt indexes gridCells_ without bounds checks.
std::string LevelData::FileProblem() const {
    ParseLevelFile();
    if (!parseProblem_.empty()) return parseProblem_;
    if (gridRows_ <= 0 || gridCols_ <= 0) return "the grid has no cells";
    if (gridCells_.size() < static_cast<size_t>(gridRows_)) return "\"cells\" has fewer rows than \"rows\"";
    // A longer row is refused too: the board reads only the first "cols" cells of each row, while
    // a reader of the rows end to end would see another board.
    for (std::int32_t r = 0; r < gridRows_; ++r)
        if (const size_t length = gridCells_[static_cast<size_t>(r)].size();
            length != static_cast<size_t>(gridCols_))
            return "row " + std::to_string(r) + " of \"cells\" has " + std::to_string(length) +
                   " cells, not " + std::to_string(gridCols_) + " (\"cols\")";
    auto onGrid = [this](const CellPos& pos) {
        return pos.row >= 0 && pos.row < gridRows_ && pos.col >= 0 && pos.col < gridCols_;
    };
    auto kindAt = [this](const CellPos& pos) {
        return gridCells_[static_cast<size_t>(pos.row)][static_cast<size_t>(pos.col)];
    };
    std::set<std::pair<std::int32_t, std::int32_t>> endPoints;
    for (size_t i = 0; i < linePositions_.size(); ++i) {
        const std::vector<CellPos>& line = linePositions_[i];
        std::string lineName = "line " + std::to_string(i);
        // Also keeps front() and back() below from being called on an empty line.
        if (line.size() < 2) return lineName + " has fewer than two positions";
        // The whole line is checked against the grid first, so kindAt sees only positions inside
        // it.
        for (const CellPos& pos : line)
            if (!onGrid(pos)) return lineName + " leaves the grid at " + pos.ToString();
        for (const CellPos& end : {line.front(), line.back()}) {
            if (kindAt(end) != Normal)
                return lineName + " has an end point on a cell that is not normal at " + end.ToString();
            // One set serves all lines, so this catches two lines meeting at an end as well as a
            // single line that ends where it starts, such as 0_0, 0_1, 0_0.
            if (!endPoints.emplace(end.row, end.col).second)
                return lineName + " shares its end point " + end.ToString() + " with another end point";
        }
    }
    return {};
}

std::string LevelData::DisplayName() const {
    // Counts from one for the reader: index 0 is shown as level 1.
    std::string name = std::to_string(levelIndex_ + 1) + " of pack " + packId_;
    if (!levelFileName_.empty()) name += " (" + levelFileName_ + ")";
    return name;
}

}  // namespace Larkspur::Tanglewire
