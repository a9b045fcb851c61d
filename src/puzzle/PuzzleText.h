#pragma once
// The two text forms of a board. The plain form, in UTF-8: a line "W H", then H lines of W
// characters (code points) where '.' is an empty cell and any other character marks an end point
// (each exactly twice); boards are separated by blank lines, and lines starting with '#' are
// skipped. The level form is the game's level file: an id line and one JSON object (see
// levels/LevelData.h).
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/Puzzle.h"

namespace Larkspur::Tanglewire {

struct TextPuzzle {
    Puzzle puzzle;
    // The character of each colour, in colour order, as its UTF-8 bytes.
    std::vector<std::string> symbols;
    // Why the board could not be read; the puzzle is unusable when set.
    std::string problem;
};

// Whether the text is in the plain form (its first line that is not skipped is "W H").
bool IsPlainText(std::string_view text);

// Every board of a plain text, in order; a malformed one is kept with its problem so the
// numbering of the rest holds.
std::vector<TextPuzzle> ParsePlainText(std::string_view text);

// The board in the plain form, end points marked with symbols; the board must have no blocks.
std::string FormatPlainPuzzle(const Puzzle& puzzle, const std::vector<std::string>& symbols);
// The solved board in the plain form: every cell shows its line's character.
std::string FormatPlainSolution(const Puzzle& puzzle, const Solution& solution,
                                const std::vector<std::string>& symbols);

// Characters for colours in order, for boards that come without their own: the 73 ASCII marks,
// then letters of other alphabets, up to Puzzle::MaxColours in all.
std::vector<std::string> DefaultSymbols(size_t colours);

// A board given as a level file; `name` names it in the problem text.
TextPuzzle ParseLevelText(const std::string& name, const std::string& text);

// The level file of a solved board: the id line, then the JSON body with the solution as line_coords.
std::string LevelFileText(const std::string& id, const Puzzle& puzzle, const Solution& solution);

}  // namespace Larkspur::Tanglewire
