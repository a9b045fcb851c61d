#pragma once
// Mask files of `generate`.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "levels/LevelData.h"
#include "puzzle/Generator.h"

namespace Larkspur::Tanglewire {

enum class LineRead { Line, TooLong, End };

// One line without its line feed, given up once it holds more than `limit` bytes.
inline LineRead ReadLine(std::istream& in, std::string& line, size_t limit) {
    line.clear();
    for (int ch = in.get(); ch != std::char_traits<char>::eof(); ch = in.get()) {
        if (ch == '\n') return LineRead::Line;
        if (line.size() == limit) return LineRead::TooLong;
        line.push_back(static_cast<char>(ch));
    }
    return line.empty() ? LineRead::End : LineRead::Line;
}

// A mask file: one row per line, '.' a normal cell, 'x' a block, '_' a blank cell. It is read a
// line at a time and given up at the first row past the largest board, so a huge file costs
// nothing.
inline bool LoadMask(const std::string& path, GeneratorOptions& options, std::string& problem) {
    std::ifstream file;
    if (path != "-") file.open(path, std::ios::binary);
    std::istream& in = path == "-" ? std::cin : file;
    if (!in) {
        problem = path + ": cannot be read";
        return false;
    }
    constexpr size_t most = LevelData::MaxGridSide;
    std::vector<std::string> rows;
    std::string line;
    for (LineRead read; (read = ReadLine(in, line, most + 1)) != LineRead::End;) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (read == LineRead::TooLong || line.size() > most) {
            problem = path + ": row " + std::to_string(rows.size() + 1) + " of the mask is longer than " +
                      std::to_string(most) + " cells";
            return false;
        }
        if (line.empty()) continue;
        if (rows.size() == most) {
            problem = path + ": the mask has more than " + std::to_string(most) + " rows";
            return false;
        }
        rows.push_back(line);
    }
    if (in.bad()) {
        problem = path + ": cannot be read";
        return false;
    }
    if (rows.empty()) {
        problem = path + ": the mask is empty";
        return false;
    }
    options.rows = static_cast<int>(rows.size());
    options.cols = static_cast<int>(rows[0].size());
    options.kinds.clear();
    for (const std::string& row : rows) {
        if (static_cast<int>(row.size()) != options.cols) {
            problem = path + ": the mask's rows differ in length";
            return false;
        }
        for (char ch : row) {
            if (ch != '.' && ch != 'x' && ch != '_') {
                problem = path + ": the mask has '" + std::string(1, ch) + "' (use '.', 'x' or '_')";
                return false;
            }
            options.kinds.push_back(ch == '.' ? 0 : ch == 'x' ? 1 : 2);
        }
    }
    return true;
}

}  // namespace Larkspur::Tanglewire
