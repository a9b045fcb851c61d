#pragma once
// The level generator: random path covers cut into lines, cheap filters that throw out boards
// with a certain second solution, the prover, and repair: when the prover finds a second
// solution, the line through the first cell where the two differ is cut there, which pins that
// cell, and the board is proved again.
//
// Level i of a run depends only on the seed and i, never on the number of threads or the
// platform (all draws come from PuzzleRandom).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Prover.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Random.h"

namespace Larkspur::Tanglewire {

// The most levels one run makes: every level is held until the run ends (to be sorted), about
// 15 kB each at 40 x 40.
constexpr int MaxLevelsPerRun = 10000;

struct GeneratorOptions {
    int rows = 7;
    int cols = 7;
    // Lines per level; 0, 0 picks a range from the board's size: a line or two per row up to 15 x 15,
    // and a line per six to eight cells beyond, since long lines on a wide board are almost never
    // the only way through.
    int minLines = 0;
    int maxLines = 0;
    // Fixed cell kinds for every level (empty: all normal), or a shape name (Shapes.h) drawn per level.
    std::vector<std::int32_t> kinds;
    std::string shape;
    std::uint64_t seed = 1;
    int count = 1;
    int threads = 1;
    // Without proof every cover is taken as it is (fast boards for solver tests, not levels).
    bool prove = true;
    // Candidates tried per level before it is given up.
    int attempts = 400;
    // Prover budget per candidate; a candidate that runs past it is dropped, never taken. 0 picks
    // one from the board's size.
    std::uint64_t proofNodes = 0;
};

struct GeneratedLevel {
    Puzzle puzzle;
    Solution solution;
    double difficulty = 0.0;
    // Candidates drawn for this level.
    int attempts = 0;
};

// Checks the options; empty when they can be used, else what is wrong.
std::string OptionsProblem(const GeneratorOptions& options);
// Why a line range asked for cannot be used (it must be 1 <= min <= max <= Puzzle::MaxColours).
std::string LineRangeProblem(int minLines, int maxLines);

// The level with the given index of a run; none when every attempt failed.
std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& options, int index);

// GenerateLevel taken in slices of work, for a caller that must not hold its thread for the
// whole level (the game's frame): the same level however it is sliced. Work is counted in proof
// nodes; a random cover, which is never split, counts as CoverWork of them, about what it costs.
class SteppedLevel {
public:
    SteppedLevel(GeneratorOptions options, int index);
    ~SteppedLevel();
    SteppedLevel(const SteppedLevel&) = delete;
    SteppedLevel& operator=(const SteppedLevel&) = delete;

    // Does up to about `work` more units (at least one step; a cover is begun only while its
    // whole work fits, or as a slice's first step); true once the level is made or given up.
    bool Advance(std::uint64_t work);
    bool IsDone() const { return phase_ == Phase::Done; }
    // Units done so far.
    std::uint64_t Work() const { return work_; }
    // The level, once done (none when every attempt failed; moved out: call once).
    std::optional<GeneratedLevel> TakeLevel() { return std::move(level_); }

    std::uint64_t CoverWork() const;

private:
    enum class Phase { NextCandidate, Check, Proving, Done };
    void DrawCandidate();
    void CheckCandidate();
    void JudgeProof();

    GeneratorOptions options_;
    PuzzleRandom random_;
    int minLines_ = 0;
    int maxLines_ = 0;
    int attempt_ = 0;
    Phase phase_ = Phase::NextCandidate;
    std::vector<std::int32_t> kinds_;
    Solution cover_;
    Puzzle puzzle_;
    std::unique_ptr<SteppedProof> proof_;
    std::optional<GeneratedLevel> level_;
    std::uint64_t work_ = 0;
};

// options.count levels (index order), generated on options.threads threads; levels that could
// not be made are missing. `progress` (may be empty) hears the number finished so far, from any
// thread. Once `stopped` (may be empty; asked from any thread) says so, no further level is begun.
std::vector<GeneratedLevel> GenerateLevels(const GeneratorOptions& options,
                                           const std::function<void(int)>& progress = {},
                                           const std::function<bool()>& stopped = {});

}  // namespace Larkspur::Tanglewire
