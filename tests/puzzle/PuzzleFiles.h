#pragma once
// Boards the puzzle tests keep as files under tests/puzzle/data.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/PuzzleText.h"

namespace puzzletest {

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The boards of a plain text file under tests/puzzle/data.
inline std::vector<Larkspur::Tanglewire::TextPuzzle> DataBoards(const std::string& name) {
    return Larkspur::Tanglewire::ParsePlainText(
        FileText(std::string(TW_SOURCE_DIR) + "/tests/puzzle/data/" + name));
}

}  // namespace puzzletest
