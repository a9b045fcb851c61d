/*
 * Reads and writes boards as text, in a plain form of a "W H" header with rows of marks, and in
 * the level file form. Plain text is split into lines, each row into UTF-8 characters, and the
 * marks are then paired into end points. The lines and characters are views into the caller's
 * text, so that text must outlive the parse; the marks kept in the results are copies. A bad board
 * is returned with its problem set rather than thrown, and in plain text the boards after it are
 * still read.
 */
#include "puzzle/PuzzleText.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "host/platform/Resources.h"
#include "host/platform/Utf8.h"
#include "levels/LevelData.h"

namespace Larkspur::Tanglewire {

namespace {

// Line ends may be "\n" or "\r\n". Text that ends in a newline yields one last empty line, and
// empty text yields a single empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}
// Only a '#' in the first column counts, so a board row cannot begin with that mark.
bool IsSkipped(std::string_view line) {
    return !line.empty() && line.front() == '#';
}

// "W H" with both positive; false otherwise.
bool ParseHeader(std::string_view line, int& width, int& height) {
    auto skipSpace = [&](size_t at) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        return at;
    };
    size_t at = skipSpace(0);
    // from_chars does not skip leading spaces itself, hence skipSpace before each number. It does
    // accept a minus sign, which the test for positive sizes at the end turns away.
    auto [afterW, errW] = std::from_chars(line.data() + at, line.data() + line.size(), width);
    if (errW != std::errc{}) return false;
    at = static_cast<size_t>(afterW - line.data());
    const size_t gap = skipSpace(at);
    // At least one space or tab must part the numbers, so "5x5" fails here.
    if (gap == at) return false;
    auto [afterH, errH] = std::from_chars(line.data() + gap, line.data() + line.size(), height);
    if (errH != std::errc{}) return false;
    at = skipSpace(static_cast<size_t>(afterH - line.data()));
    return at == line.size() && width > 0 && height > 0;
}

// A row's characters, each as its UTF-8 bytes.
using Row = std::vector<std::string_view>;

// Needs exactly height rows of width characters each, since they are indexed unchecked. Colours
// are numbered by the first appearance of their mark in reading order. The rows "A.B" and "A.B"
// give A the ends 0 and 3 and B the ends 2 and 5.
TextPuzzle BuildPlain(int width, int height, const std::vector<Row>& rows) {
    TextPuzzle result;
    Puzzle& puzzle = result.puzzle;
    puzzle.rows = height;
    puzzle.cols = width;
    puzzle.kinds.assign(static_cast<size_t>(width * height), 0);
    std::map<std::string_view, std::vector<int>> cells;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const std::string_view ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (ch == ".") continue;
            if (ch == " " || ch == "\t") {
                result.problem = "row " + std::to_string(r + 1) + " has a space in it";
                return result;
            }
            // Looked up before the next line adds the mark, so each mark enters symbols once. The
            // map sorts by bytes, so symbols is what keeps the reading order.
            if (cells.find(ch) == cells.end()) result.symbols.emplace_back(ch);
            cells[ch].push_back(r * width + c);
        }
    }
    for (const std::string& ch : result.symbols) {
        const auto& at = cells[ch];
        if (at.size() != 2) {
            result.problem = "the mark '" + ch + "' appears " + std::to_string(at.size()) +
                             (at.size() == 1 ? " time" : " times") + ", not twice";
            return result;
        }
        puzzle.ends.emplace_back(at[0], at[1]);
    }
    // The pairing rules out shared cells, but a board with no marks or with too many is caught
    // only here.
    result.problem = puzzle.Problem();
    return result;
}

// Every default mark in order. The ASCII ones come first and stay as they are, so files with few
// lines never change; then Greek, Cyrillic and accented Latin letters, leaving out each one that
// looks like an earlier mark (Greek omicron, Cyrillic a and ze, the barred D, ...).
const std::vector<std::string>& AllMarks() {
    // Built once, on first use. Neither '.' nor '#' may be added: one stands for a cell without an
    // end point, the other starts a skipped line.
    static const std::vector<std::string> marks = [] {
        const std::string_view text =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$%&*+=?<>!"
            "ΓΔΘΛΞΠΣΦΨΩαβγδεζθλμξπσςτφψω"
            "БДЖИЙЦЧШЩЪЫЬЭЮЯбвгджийклмнцчшщъыьэюя"
            "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"
            "ČčĎďĚěŇňŘřŠšŤťŽžĀāĒēĪīŌōŪūĄąĘęĮįŲųĦħŁłŦŧŐőŰűĂăĞğŮůŒœŊŋĆćŃń";
        size_t badByte = 0;
        // The literal must stay valid UTF-8, as value() throws when there is no result.
        const Row characters = host::Utf8Characters(text, badByte).value();
        return std::vector<std::string>(characters.begin(), characters.end());
    }();
    return marks;
}

}  // namespace

// The first line that is neither blank nor a '#' line decides alone; the rows and the size limit
// are not looked at.
bool IsPlainText(std::string_view text) {
    for (std::string_view line : SplitLines(text)) {
        if (IsBlank(line) || IsSkipped(line)) continue;
        int width = 0;
        int height = 0;
        return ParseHeader(line, width, height);
    }
    return false;
}

std::vector<TextPuzzle> ParsePlainText(std::string_view text) {
    std::vector<TextPuzzle> puzzles;
    const std::vector<std::string_view> lines = SplitLines(text);
    size_t at = 0;
    // Steps over '#' lines, even between the rows of a board, but hands out blank lines because
    // they end a board. It moves past the line it returns.
    auto nextLine = [&]() -> std::optional<std::string_view> {
        while (at < lines.size() && IsSkipped(lines[at])) ++at;
        if (at >= lines.size()) return std::nullopt;
        return lines[at++];
    };
    for (;;) {
        std::optional<std::string_view> header = nextLine();
        while (header && IsBlank(*header)) header = nextLine();
        if (!header) break;
        int width = 0;
        int height = 0;
        std::vector<Row> rows;
        std::string problem;
        bool atBlank = false;
        // After a bad header or an oversized board no rows are read, and the lines up to the next
        // blank one are skipped below.
        if (!ParseHeader(*header, width, height))
            problem = "the first line is not \"W H\": \"" + std::string(*header) + "\"";
        else
            problem = Puzzle::SizeProblem(height, width);  // before a single row is read
        if (problem.empty()) {
            while (static_cast<int>(rows.size()) < height) {
                std::optional<std::string_view> row = nextLine();
                if (!row || IsBlank(*row)) {
                    // The blank line is already consumed, or the text has ended. Without this flag
                    // the skipping below would run on through the next board.
                    atBlank = true;
                    break;
                }
                const std::string number = std::to_string(rows.size() + 1);
                size_t badByte = 0;
                std::optional<Row> characters = host::Utf8Characters(*row, badByte);
                if (!characters) {
                    problem =
                        "row " + number + " is not valid UTF-8 (byte " + std::to_string(badByte + 1) + ")";
                    // Leaves an empty row in place of the unreadable one, so the push below has a
                    // value to take and the row count stays right.
                    characters.emplace();
                } else if (static_cast<int>(characters->size()) != width) {
                    problem = "row " + number + " has " + std::to_string(characters->size()) +
                              " characters, not " + std::to_string(width);
                }
                // A faulty row is stored too, so reading goes on to the full height. If several
                // rows are faulty, the message of the last one stands.
                rows.push_back(std::move(*characters));
            }
            if (problem.empty() && static_cast<int>(rows.size()) != height)
                problem = "it has " + std::to_string(rows.size()) + " rows, not " + std::to_string(height);
        }
        // A malformed board runs to the next blank line, so the next board starts clean.
        if (!problem.empty()) {
            while (!atBlank && at < lines.size() && !IsBlank(lines[at])) ++at;
            TextPuzzle bad;
            bad.problem = problem;
            puzzles.push_back(std::move(bad));
            continue;
        }
        // Reached only with the right number of rows, all of the right width, which BuildPlain
        // relies on.
        puzzles.push_back(BuildPlain(width, height, rows));
    }
    return puzzles;
}

// Returns fewer marks than asked for when there are more colours than default marks.
std::vector<std::string> DefaultSymbols(size_t colours) {
    const std::vector<std::string>& all = AllMarks();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(colours, all.size()))};
}

// The ends must lie on the board. Cell kinds are not written, and a colour without a symbol keeps
// '.' at both its ends.
std::string FormatPlainPuzzle(const Puzzle& puzzle, const std::vector<std::string>& symbols) {
    std::vector<std::string_view> grid(static_cast<size_t>(puzzle.CellCount()), ".");
    for (size_t c = 0; c < puzzle.ends.size() && c < symbols.size(); ++c) {
        grid[static_cast<size_t>(puzzle.ends[c].first)] = symbols[c];
        grid[static_cast<size_t>(puzzle.ends[c].second)] = symbols[c];
    }
    std::string out = std::to_string(puzzle.cols) + " " + std::to_string(puzzle.rows) + "\n";
    for (int r = 0; r < puzzle.rows; ++r) {
        for (int c = 0; c < puzzle.cols; ++c) out += grid[static_cast<size_t>(r * puzzle.cols + c)];
        out += '\n';
    }
    return out;
}

std::string FormatPlainSolution(const Puzzle& puzzle, const Solution& solution,
                                const std::vector<std::string>& symbols) {
    const std::vector<int> colours = ColourGrid(puzzle, solution);
    std::string out;
    for (int r = 0; r < puzzle.rows; ++r) {
        for (int c = 0; c < puzzle.cols; ++c) {
            const int colour = colours[static_cast<size_t>(r * puzzle.cols + c)];
            // The size test covers a symbol list shorter than the solution; such lines print as
            // '.', as do cells no line covers.
            out += colour >= 0 && static_cast<size_t>(colour) < symbols.size()
                       ? std::string_view(symbols[static_cast<size_t>(colour)])
                       : std::string_view(".");
        }
        out += '\n';
    }
    return out;
}

TextPuzzle ParseLevelText(const std::string& name, const std::string& text) {
    TextPuzzle result;
    LevelData level(host::TextAsset::FromText(name, text), "", 0);
    result.problem = level.FileProblem();
    // The size is asked only of a file that read without a problem, and before FromLevel allocates
    // the cells.
    if (result.problem.empty()) result.problem = Puzzle::SizeProblem(level.GridRows(), level.GridCols());
    if (!result.problem.empty()) return result;
    result.puzzle = Puzzle::FromLevel(level);
    result.symbols = DefaultSymbols(result.puzzle.ends.size());
    // Checked last, so a board that fails here is still returned with its ends and symbols filled
    // in.
    result.problem = result.puzzle.Problem();
    return result;
}

// Writes the id on a line of its own, then one line of JSON. Whole paths are written, not just
// their ends, and FromLevel takes the end points back from the first and last positions.
std::string LevelFileText(const std::string& id, const Puzzle& puzzle, const Solution& solution) {
    std::string out = id + "\n{\"rows\":" + std::to_string(puzzle.rows) +
                      ",\"cols\":" + std::to_string(puzzle.cols) + ",\"cells\":[";
    for (int r = 0; r < puzzle.rows; ++r) {
        out += r > 0 ? ",[" : "[";
        for (int c = 0; c < puzzle.cols; ++c) {
            if (c > 0) out += ',';
            out += std::to_string(puzzle.kinds[static_cast<size_t>(r * puzzle.cols + c)]);
        }
        out += ']';
    }
    out += "],\"line_coords\":[";
    for (size_t p = 0; p < solution.size(); ++p) {
        out += p > 0 ? ",[" : "[";
        for (size_t k = 0; k < solution[p].size(); ++k) {
            if (k > 0) out += ',';
            // Positions go into one flat list of row and column in turn: the path 0, 1, 6 on a
            // board 5 wide becomes [0,0,0,1,1,1].
            out += std::to_string(solution[p][k] / puzzle.cols) + "," +
                   std::to_string(solution[p][k] % puzzle.cols);
        }
        out += ']';
    }
    out += "]}\n";
    return out;
}

}  // namespace Larkspur::Tanglewire
