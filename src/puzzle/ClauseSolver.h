#pragma once
// A compact clause-learning SAT solver: two watched literals per clause, first-UIP learning with
// recursive clause minimisation, a variable activity heap with decay, saved phases, restarts on
// the learnt clauses' glue (LBD) alternating with stretches of Luby restarts that aim at the
// largest conflict-free assignment, phase resets now and then, and periodic removal of the learnt
// clauses that have stopped helping. It is incremental: clauses may be added between solves, and
// what was learnt stays.
//
// Literals are written as in DIMACS: variable v (from 1) is the literal v, its negation -v.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

namespace Larkspur::Tanglewire {

class ClauseSolver {
public:
    enum class Answer { Satisfiable, Unsatisfiable, Unknown };

    struct Stats {
        std::uint64_t conflicts = 0;
        std::uint64_t decisions = 0;
        std::uint64_t propagations = 0;
        std::uint64_t restarts = 0;
        std::uint64_t learntClauses = 0;
    };

    // A fresh variable; its number (from 1).
    int NewVariable();
    int VariableCount() const { return static_cast<int>(assigns_.size()); }

    // Adds a clause, making any variable it names that does not exist yet (an empty clause, or one
    // whose literals are all false before any decision, makes the formula unsatisfiable). Returns
    // false once the formula is known to be unsatisfiable.
    bool AddClause(std::span<const int> literals);
    bool AddClause(std::initializer_list<int> literals) {
        return AddClause(std::span<const int>(literals.begin(), literals.size()));
    }

    // Searches for a model. maxConflicts 0 means no budget; the stop flag, when given, is read
    // on entry and at every conflict, and so is the cap, when given: a count of conflicts over
    // all solves that ends the search once reached (another thread may lower it meanwhile).
    // Unknown when any of them ended the search.
    Answer Solve(std::uint64_t maxConflicts = 0, const std::atomic<bool>* stop = nullptr,
                 const std::atomic<std::uint64_t>* cap = nullptr);

    // The last model's value of a variable (after Satisfiable).
    bool ModelValue(int variable) const { return model_[static_cast<size_t>(variable - 1)]; }
    // Variables that are not decision variables are decided only once every decision variable has
    // a value (for variables that propagation settles, such as a cell's colour bits).
    void SetDecisionVariable(int variable, bool decide);

    const Stats& GetStats() const { return stats_; }

private:
    // Internal literals: 2 * variable index + 1 when negated.
    using Lit = std::uint32_t;
    static constexpr std::uint32_t NoClause = 0xFFFFFFFFu;
    // Truth values, as seen from a literal: True, False or Undef.
    static constexpr std::int8_t True = 1, False = -1, Undef = 0;

    struct Watch {
        std::uint32_t clause;
        Lit blocker;
    };

    static Lit ToLit(int dimacs);
    static std::uint32_t Var(Lit lit) { return lit >> 1; }
    std::int8_t Value(Lit lit) const {
        const std::int8_t v = assigns_[Var(lit)];
        return (lit & 1) ? static_cast<std::int8_t>(-v) : v;
    }
    int Level() const { return static_cast<int>(trailLimits_.size()); }
    // A clause in the arena: its size, its glue and flags, its activity, then its literals; it is
    // named by where it starts.
    static constexpr std::uint32_t HeaderWords = 3;
    static constexpr std::uint32_t LearntFlag = 1u << 31, RemovedFlag = 1u << 30;
    std::uint32_t Size(std::uint32_t clause) const { return arena_[clause]; }
    std::uint32_t Glue(std::uint32_t clause) const { return arena_[clause + 1] & (RemovedFlag - 1); }
    bool IsLearnt(std::uint32_t clause) const { return (arena_[clause + 1] & LearntFlag) != 0; }
    bool IsRemoved(std::uint32_t clause) const { return (arena_[clause + 1] & RemovedFlag) != 0; }
    // (memcpy: the web build's library has no std::bit_cast.)
    float Activity(std::uint32_t clause) const {
        float a;
        std::memcpy(&a, &arena_[clause + 2], sizeof a);
        return a;
    }
    void SetActivity(std::uint32_t clause, float a) { std::memcpy(&arena_[clause + 2], &a, sizeof a); }
    Lit* Lits(std::uint32_t clause) { return &arena_[clause + HeaderWords]; }

    std::uint32_t StoreClause(const std::vector<Lit>& lits, bool learnt, std::uint32_t lbd);
    void Attach(std::uint32_t clause);
    void Assign(Lit lit, std::uint32_t reason);
    std::uint32_t Propagate();
    void Analyse(std::uint32_t conflict, std::vector<Lit>& learnt, int& backLevel, std::uint32_t& lbd);
    bool Redundant(Lit lit, std::uint32_t levels);
    std::uint32_t LevelsIn(const std::vector<Lit>& lits);
    void Backtrack(int level);
    Lit Decide();
    void BumpVariable(std::uint32_t var);
    void BumpClause(std::uint32_t clause);
    void ReduceLearnts();
    void CompactArena();
    bool Locked(std::uint32_t clause);
    bool RestartDue(std::uint64_t conflictsSinceRestart, int lubyIndex) const;
    void NoteTarget();
    void Rephase();

    // The decision heap: variables by activity, highest first.
    void HeapInsert(std::uint32_t var);
    std::uint32_t HeapPop();
    void HeapUp(size_t pos);
    void HeapDown(size_t pos);
    bool HeapLess(std::uint32_t a, std::uint32_t b) const { return activity_[a] > activity_[b]; }

    Stats stats_;
    bool unsatisfiable_ = false;

    std::vector<std::uint32_t> arena_;
    std::vector<std::uint32_t> learnts_;
    std::uint64_t wasted_ = 0;
    std::vector<std::vector<Watch>> watches_;

    std::vector<std::int8_t> assigns_;
    std::vector<int> levels_;
    std::vector<std::uint32_t> reasons_;
    std::vector<bool> phase_;
    // The largest conflict-free assignment lately (Undef where it left a variable open).
    std::vector<std::int8_t> target_;
    size_t targetSize_ = 0;
    // The largest conflict-free assignment since the last reset of the phases.
    std::vector<std::int8_t> best_;
    size_t bestSize_ = 0;
    std::uint64_t rephases_ = 0;
    std::uint64_t nextRephase_ = 0;
    bool stable_ = false;
    std::vector<bool> model_;
    std::vector<Lit> trail_;
    std::vector<size_t> trailLimits_;
    size_t queueHead_ = 0;

    std::vector<double> activity_;
    double variableBump_ = 1.0;
    double clauseBump_ = 1.0;
    std::vector<std::uint32_t> heap_;
    std::vector<int> heapPos_;
    std::vector<bool> decision_;
    // Where the search for an open variable outside the heap resumes.
    size_t lateCursor_ = 0;

    // Scratch for analysis.
    std::vector<std::uint8_t> seen_;
    std::vector<Lit> toClear_;
    std::vector<Lit> stack_;
    std::vector<std::uint32_t> levelStamp_;
    std::uint32_t stamp_ = 0;

    // Glue averages for restarts: fast and slow moving.
    double fastGlue_ = 0;
    double slowGlue_ = 0;
    std::uint64_t nextReduce_ = 0;
    std::uint64_t reduceCount_ = 0;
};

}  // namespace Larkspur::Tanglewire
