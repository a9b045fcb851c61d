/*
 * Makes levels by trial: a random cover is drawn, a cheap filter and then the prover judge its
 * board, and a board with a second solution has a line cut and is judged again. SteppedLevel runs
 * this as a state machine, from NextCandidate through Check to Proving, then to Done, back to
 * Check after a cut, or on to a new candidate. Its steps share kinds_, cover_ and puzzle_, which
 * describe the current candidate and must change together. GenerateLevel runs the machine in one
 * slice; GenerateLevels spreads whole levels over threads.
 */
#include "puzzle/Generator.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <tuple>

#include "levels/LevelData.h"
#include "puzzle/Cover.h"
#include "puzzle/Parallel.h"
#include "puzzle/Random.h"
#include "puzzle/Shapes.h"

namespace Larkspur::Tanglewire {

namespace {

// Boards up to this side keep the ranges and budgets the shipped levels were made with.
constexpr int SmallSide = 15;

std::pair<int, int> LineRange(const GeneratorOptions& options) {
    if (options.minLines > 0 && options.maxLines >= options.minLines)
        return {options.minLines, options.maxLines};
    const int side = (options.rows + options.cols) / 2;
    // A 7 x 7 board has side 7 and gets 6 to 9 lines.
    if (side <= SmallSide) return {std::max(2, side - 1), std::max(2, side + 2)};
    const int cells = options.rows * options.cols;
    // Both ends are capped, so low cannot pass high. Before the cap, 20 x 20 gives max(19, 50) =
    // 50 to max(22, 66) = 66 lines.
    return {std::min(Puzzle::MaxColours, std::max(side - 1, cells / 8)),
            std::min(Puzzle::MaxColours, std::max(side + 2, cells / 6))};
}

// Proofs on wide boards need more room before a candidate is given up.
std::uint64_t ProofBudget(const GeneratorOptions& options) {
    if (options.proofNodes > 0) return options.proofNodes;
    // The halved sum rounds down, so 15 x 16 still counts as small.
    return (options.rows + options.cols) / 2 <= SmallSide ? 3000 : 10000;
}

// The first cell (row by row) whose colour or links differ between the two solutions.
int FirstDifference(const Puzzle& puzzle, const Solution& a, const Solution& b) {
    const std::vector<int> colourA = ColourGrid(puzzle, a);
    const std::vector<int> colourB = ColourGrid(puzzle, b);
    // Gives each cell the cells before and after it on its path, with -1 where the path ends.
    auto nextOf = [&](const Solution& solution) {
        std::vector<std::pair<int, int>> links(static_cast<size_t>(puzzle.CellCount()), {-1, -1});
        for (const Path& path : solution)
            for (size_t k = 0; k < path.size(); ++k)
                links[static_cast<size_t>(path[k])] = {k > 0 ? path[k - 1] : -1,
                                                       k + 1 < path.size() ? path[k + 1] : -1};
        return links;
    };
    const auto linksA = nextOf(a);
    const auto linksB = nextOf(b);
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        auto la = linksA[static_cast<size_t>(i)];
        auto lb = linksB[static_cast<size_t>(i)];
        // A path may be listed from either end, so the neighbour pairs are sorted and direction
        // does not count as a difference.
        if (la.first > la.second) std::swap(la.first, la.second);
        if (lb.first > lb.second) std::swap(lb.first, lb.second);
        if (colourA[static_cast<size_t>(i)] != colourB[static_cast<size_t>(i)] || la != lb) return i;
    }
    return -1;
}

// Cuts the line through `cell` so the cell becomes an end point; false when both pieces cannot
// keep three cells.
bool CutAt(Solution& solution, int cell) {
    for (size_t p = 0; p < solution.size(); ++p) {
        Path& path = solution[p];
        const auto found = std::find(path.begin(), path.end(), cell);
        if (found == path.end()) continue;
        const int k = static_cast<int>(found - path.begin());
        const int length = static_cast<int>(path.size());
        int at = -1;  // first index of the second piece
        // The cell may close the first piece or open the second. With 7 cells, k = 2 cuts into 3 +
        // 4 (at = 3) and k = 4 into 4 + 3 (at = 4); with 5 cells no cut fits.
        if (k + 1 >= 3 && length - k - 1 >= 3)
            at = k + 1;
        else if (k >= 3 && length - k >= 3)
            at = k;
        if (at < 0) return false;
        Path tail(path.begin() + at, path.end());
        path.resize(static_cast<size_t>(at));
        // The insertion may move every path, so `path` must not be used after it; the tail was
        // copied and the path shortened beforehand. Lines after p move up one index.
        solution.insert(solution.begin() + static_cast<std::ptrdiff_t>(p) + 1, std::move(tail));
        return true;
    }
    return false;
}

}  // namespace

std::string OptionsProblem(const GeneratorOptions& options) {
    if (options.rows < 2 || options.cols < 2 || options.rows > LevelData::MaxGridSide ||
        options.cols > LevelData::MaxGridSide)
        return "the board must be 2 to " + std::to_string(LevelData::MaxGridSide) + " cells on each side";
    if (!options.kinds.empty() && options.kinds.size() != static_cast<size_t>(options.rows * options.cols))
        return "the mask does not match the board size";
    if (!options.shape.empty() && !IsShapeName(options.shape)) return "unknown shape " + options.shape;
    // 0, 0 asks for a range from the board's size. With only one of the two set, the range check
    // fails.
    if (options.minLines != 0 || options.maxLines != 0)
        if (std::string problem = LineRangeProblem(options.minLines, options.maxLines); !problem.empty())
            return problem;
    if (options.count < 0 || options.threads < 1) return "count and threads must be positive";
    if (options.count > MaxLevelsPerRun)
        return "at most " + std::to_string(MaxLevelsPerRun) + " levels a run, not " +
               std::to_string(options.count);
    return {};
}

std::string LineRangeProblem(int minLines, int maxLines) {
    if (minLines < 1 || maxLines < minLines || maxLines > Puzzle::MaxColours)
        return "the line range must be 1 to " + std::to_string(Puzzle::MaxColours) + ", low to high";
    return {};
}

std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& options, int index) {
    SteppedLevel level(options, index);
    // The largest possible budget keeps the loop going until the phase is Done.
    level.Advance(~std::uint64_t{0});
    return level.TakeLevel();
}

// random_ reads options_, not the moved-from parameter, and relies on options_ being declared
// before it in the class.
SteppedLevel::SteppedLevel(GeneratorOptions options, int index)
    : options_(std::move(options)),
      random_(PuzzleRandom::Derive(options_.seed, static_cast<std::uint64_t>(index))) {
    std::tie(minLines_, maxLines_) = LineRange(options_);
}

SteppedLevel::~SteppedLevel() = default;

std::uint64_t SteppedLevel::CoverWork() const {
    // Measured: a cover of an open board costs about as much as eight proof nodes a cell.
    return 8 * static_cast<std::uint64_t>(options_.rows * options_.cols);
}

bool SteppedLevel::Advance(std::uint64_t work) {
    std::uint64_t used = 0;
    // With used still 0 the loop runs even when work is 0, so each call makes progress. Check
    // costs no units, so it never ends a slice.
    while (phase_ != Phase::Done && (used == 0 || used < work)) {
        switch (phase_) {
            case Phase::NextCandidate:
                // The loop condition keeps work above used here, so the subtraction cannot wrap.
                // On 7 x 7 a cover costs 392: in a slice of 500, a second cover waits for the next
                // call.
                if (used > 0 && work - used < CoverWork()) return false;
                used += CoverWork();
                DrawCandidate();
                break;
            case Phase::Check:
                CheckCandidate();
                break;
            case Phase::Proving: {
                const std::uint64_t before = proof_->Nodes();
                const bool settled = proof_->Advance(used < work ? work - used : 1);
                // The nodes must be read before JudgeProof, which destroys the proof.
                used += proof_->Nodes() - before;
                if (settled) JudgeProof();
                break;
            }
            case Phase::Done:
                break;
        }
    }
    work_ += used;
    return phase_ == Phase::Done;
}

void SteppedLevel::DrawCandidate() {
    // Attempts count fresh covers only; a repaired board stays within the same attempt.
    if (++attempt_ > options_.attempts) {
        phase_ = Phase::Done;
        return;
    }
    kinds_ = options_.kinds;
    if (kinds_.empty()) kinds_ = ShapeKinds(options_.shape, options_.rows, options_.cols, random_);
    // Shape, line count and cover draw from one random stream in this order; changing the order
    // changes the levels a seed gives.
    const int lines = random_.Between(minLines_, maxLines_);
    std::optional<Solution> cover = RandomCover(options_.rows, options_.cols, kinds_, lines, random_);
    // The phase is still NextCandidate, so a failed cover uses up an attempt and the next one is
    // drawn.
    if (!cover) return;
    cover_ = std::move(*cover);
    puzzle_ = Puzzle::FromSolution(options_.rows, options_.cols, kinds_, cover_);
    if (!options_.prove) {
        level_ = GeneratedLevel{std::move(puzzle_), std::move(cover_), 0.0, attempt_};
        phase_ = Phase::Done;
        return;
    }
    phase_ = Phase::Check;
}

void SteppedLevel::CheckCandidate() {
    if (HasSwappableSquare(puzzle_, cover_)) {
        phase_ = Phase::NextCandidate;
        return;
    }
    // Each board gets a full budget, including one that was just repaired.
    proof_ = std::make_unique<SteppedProof>(puzzle_, ProofBudget(options_));
    phase_ = Phase::Proving;
}

void SteppedLevel::JudgeProof() {
    std::optional<Proof> proof = proof_->TakeProof();
    proof_.reset();
    // Set first, so that every early return below drops the candidate.
    phase_ = Phase::NextCandidate;
    if (!proof) return;
    if (proof->verdict == Verdict::Unique) {
        // The score needs puzzle_, so it is worked out before the move on the next line.
        const double difficulty = DifficultyScore(puzzle_, *proof);
        level_ = GeneratedLevel{std::move(puzzle_), std::move(cover_), difficulty, attempt_};
        phase_ = Phase::Done;
        return;
    }
    if (proof->verdict != Verdict::Multiple) return;
    // Takes the solution that is not the cover. Should it differ only in the direction of its
    // paths, FirstDifference returns -1 and the candidate is dropped.
    const Solution& other = proof->solutions[0] == cover_ ? proof->solutions[1] : proof->solutions[0];
    const int cell = FirstDifference(puzzle_, cover_, other);
    // Each repair adds one line, so maxLines_ also bounds how many repairs a candidate can have.
    if (static_cast<int>(cover_.size()) >= maxLines_ || cell < 0 || !CutAt(cover_, cell)) return;
    // The cut made two new end points, so the puzzle is rebuilt and passes the filter again before
    // a new proof.
    puzzle_ = Puzzle::FromSolution(options_.rows, options_.cols, kinds_, cover_);
    phase_ = Phase::Check;
}

std::vector<GeneratedLevel> GenerateLevels(const GeneratorOptions& options,
                                           const std::function<void(int)>& progress,
                                           const std::function<bool()>& stopped) {
    // One slot per index: threads write without a lock, and the result keeps index order whichever
    // level finishes first.
    std::vector<std::optional<GeneratedLevel>> made(static_cast<size_t>(options.count));
    std::atomic<int> done{0};
    std::mutex progressMutex;
    RunOnThreads(options.count, options.threads, [&](int i) {
        // Asked only before a level is begun; one already under way is finished and kept.
        if (stopped && stopped()) return;
        made[static_cast<size_t>(i)] = GenerateLevel(options, i);
        const int finished = ++done;
        if (progress) {
            // The lock keeps calls from overlapping but not in order: the thread that counted 5
            // may report before the one that counted 4.
            std::lock_guard lock(progressMutex);
            progress(finished);
        }
    });
    std::vector<GeneratedLevel> levels;
    // Empty slots are skipped, so a level's position here can be lower than its index in the run.
    for (auto& level : made)
        if (level) levels.push_back(std::move(*level));
    return levels;
}

}  // namespace Larkspur::Tanglewire
