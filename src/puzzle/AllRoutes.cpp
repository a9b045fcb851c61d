#include "puzzle/AllRoutes.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "puzzle/LinkClauses.h"
#include "puzzle/LinkFirst.h"
#include "puzzle/WindowFill.h"

namespace Larkspur::Tanglewire {

namespace {

// One route of the race, taken a slice at a time. Its slices depend only on its own work so far,
// so it walks the same way whatever runs beside it.
class Runner {
public:
    enum class State { Running, Settled, GaveUp };
    virtual ~Runner() = default;
    // Runs about `units` more units of the route's own work (nodes or conflicts).
    virtual void Advance(std::uint64_t units) = 0;
    virtual std::uint64_t Work() const = 0;
    State state = State::Running;
    // Work at which a slice under way ends early, set once another route has settled: past the
    // winner's cost this runner can no longer win, and the race is over.
    std::atomic<std::uint64_t> cap{~std::uint64_t{0}};
    bool Capped() const { return Work() >= cap.load(std::memory_order_relaxed); }
    // Once settled: the board's answer (count 1 with a solution, or 0 when there is none).
    SolveResult result;
    // The route's own counts so far (SolveResult::nodes and guesses), the answer's when it wins.
    std::uint64_t nodes = 0;
    std::uint64_t guesses = 0;
};

class LinkRunner final : public Runner {
public:
    LinkRunner(const Puzzle& puzzle, bool narrow) : search_(puzzle, narrow), narrow_(narrow) {}
    void Advance(std::uint64_t units) override {
        // In short steps, to notice the cap; a pause changes nothing in the search's walk.
        constexpr std::uint64_t step = 64;
        const std::uint64_t end = Work() + units;
        bool over = false;
        while (!over && Work() < end && !Capped()) over = search_.Advance(std::min(step, end - Work()));
        const SolveResult& run = search_.Result();
        nodes = run.nodes;
        guesses = run.guesses;
        if (!over) return;
        if (narrow_ && run.count == 0) {
            state = State::GaveUp;  // exhausted: no solution of its narrower kind, which proves nothing
            return;
        }
        state = State::Settled;
        result.count = run.count;
        result.solutions = run.solutions;
    }
    std::uint64_t Work() const override { return search_.Result().nodes; }

private:
    SteppedFirstByLinks search_;
    bool narrow_;
};

class ClauseRunner final : public Runner {
public:
    explicit ClauseRunner(const Puzzle& puzzle) : search_(puzzle) {}
    void Advance(std::uint64_t units) override {
        SolveResult run = search_.Run(units, &cap);
        conflicts_ = run.guesses;
        nodes = run.nodes;
        guesses = run.guesses;
        if (run.outOfBudget) return;
        state = State::Settled;
        result.count = run.count;
        result.solutions = std::move(run.solutions);
    }
    std::uint64_t Work() const override { return conflicts_; }

private:
    ClauseSearch search_;
    std::uint64_t conflicts_ = 0;
};

// Window seeds one after another, one try from a fresh routing each: whether a try finishes
// depends on its seed more than on its budget.
class WindowRunner final : public Runner {
public:
    WindowRunner(const Puzzle& puzzle, const SolveBudgets& budgets)
        : puzzle_(puzzle),
          budgets_(budgets),
          tryNodes_(std::max(budgets.tryNodesPerCell * static_cast<std::uint64_t>(puzzle.CellCount()),
                             budgets.tryNodesAtLeast)) {}
    void Advance(std::uint64_t units) override {
        const std::uint64_t end = work_ + units;
        do {
            SolveResult run = FindSolutionByWindows(puzzle_, ++seed_, tryNodes_, budgets_);
            nodes += run.nodes;
            guesses += run.guesses;
            // A try that ends early still paid for its routing.
            work_ += std::max(run.nodes, tryNodes_ / 8);
            if (run.count == 1) {
                state = State::Settled;
                result.count = 1;
                result.solutions = std::move(run.solutions);
            } else if (run.nodes == 0) {
                state = State::GaveUp;  // a pair that cannot be joined at all: no seed does better
            }
        } while (state == State::Running && work_ < end && !Capped());
    }
    std::uint64_t Work() const override { return work_; }

private:
    const Puzzle& puzzle_;
    const SolveBudgets& budgets_;
    const std::uint64_t tryNodes_;
    std::uint64_t seed_ = 0;
    std::uint64_t work_ = 0;
};

// The race's books: each runner's cost so far in common units (its work times its route's
// weight) and whether it is running now.
struct Entry {
    std::unique_ptr<Runner> runner;
    std::uint64_t weight = 1;
    std::uint64_t from = 0;  // the cost the runner starts at
    std::uint64_t cost = 0;
    // The runner's state as of its last finished slice: a runner settles inside a slice, while its
    // cost is brought up to date only after it, so the books read this one alone.
    Runner::State state = Runner::State::Running;
    bool busy = false;
    bool Open() const { return state == Runner::State::Running; }
};

class Race {
public:
    Race(std::vector<Entry> entries, const SolveBudgets& budgets, const std::atomic<bool>* stop)
        : entries_(std::move(entries)), budgets_(budgets), stop_(stop) {}

    SolveResult Run(int threads) {
        std::vector<std::thread> pool;
        const int helpers = std::min<int>(threads, static_cast<int>(entries_.size())) - 1;
        pool.reserve(static_cast<size_t>(std::max(helpers, 0)));
        for (int t = 0; t < helpers; ++t) pool.emplace_back([this] { Work(); });
        Work();
        for (std::thread& thread : pool) thread.join();
        return Answer();
    }

private:
    // The runner that settled cheapest (ties to the lower index), once no runner still open can
    // settle cheaper: every open one has gone past that cost.
    std::optional<size_t> Winner() const {
        std::optional<size_t> best;
        for (size_t k = 0; k < entries_.size(); ++k)
            if (entries_[k].state == Runner::State::Settled &&
                (!best || entries_[k].cost < entries_[*best].cost))
                best = k;
        return best;
    }
    // Whether runner k may still settle before the best so far (k's next slice costs at least a unit).
    bool MayBeat(size_t k, const std::optional<size_t>& best) const {
        if (!best) return true;
        const std::uint64_t c = entries_[*best].cost;
        return entries_[k].cost < c || (entries_[k].cost == c && k < *best);
    }
    bool Decided() const {
        const std::optional<size_t> best = Winner();
        if (!best) {
            return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Open(); });
        }
        for (size_t k = 0; k < entries_.size(); ++k)
            if (entries_[k].Open() && MayBeat(k, best)) return false;
        return true;
    }
    // Each other runner needs to go only just past the best cost to show it cannot beat it.
    void CapOthers() {
        const std::optional<size_t> best = Winner();
        const std::uint64_t c = entries_[*best].cost;
        for (size_t k = 0; k < entries_.size(); ++k) {
            if (k == *best) continue;
            const std::uint64_t w = entries_[k].weight;
            const std::uint64_t over = c > entries_[k].from ? c - entries_[k].from : 0;
            const std::uint64_t past = k < *best ? over / w + 1 : (over + w - 1) / w;
            std::atomic<std::uint64_t>& cap = entries_[k].runner->cap;
            if (past < cap.load()) cap.store(past);
        }
    }
    bool Stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (Decided() || Stopped()) {
                done_ = true;
                wake_.notify_all();
                return;
            }
            const std::optional<size_t> best = Winner();
            std::optional<size_t> next;
            for (size_t k = 0; k < entries_.size(); ++k) {
                const Entry& e = entries_[k];
                if (e.busy || !e.Open() || !MayBeat(k, best)) continue;
                if (!next || e.cost < entries_[*next].cost) next = k;
            }
            if (!next) {
                wake_.wait(lock);
                if (done_) return;
                continue;
            }
            Entry& e = entries_[*next];
            // Slices of a quarter of what the runner has spent, so waiting on a slice already
            // under way costs at most a quarter more than the winner's own time.
            const std::uint64_t slice = std::max(budgets_.raceFirstSlice, (e.cost - e.from) / 4);
            const std::uint64_t units = std::max<std::uint64_t>(1, slice / e.weight);
            e.busy = true;
            lock.unlock();
            e.runner->Advance(units);
            lock.lock();
            e.busy = false;
            e.cost = e.from + e.runner->Work() * e.weight;
            e.state = e.runner->state;
            if (e.state == Runner::State::Settled) CapOthers();
            wake_.notify_all();
        }
    }

    // nodes and guesses are the winner's own: what the others did depends on the timing.
    SolveResult Answer() {
        SolveResult total;
        const std::optional<size_t> best = Winner();
        if (!best || !Decided()) {
            total.outOfBudget = true;
            return total;
        }
        Runner& winner = *entries_[*best].runner;
        total.nodes = winner.nodes;
        total.guesses = winner.guesses;
        total.count = winner.result.count;
        total.solutions = std::move(winner.result.solutions);
        return total;
    }

    std::vector<Entry> entries_;
    const SolveBudgets& budgets_;
    const std::atomic<bool>* stop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
};

}  // namespace

SolveResult FirstSolutionByAllRoutes(const Puzzle& puzzle, int threads, const SolveBudgets& budgets,
                                     const std::atomic<bool>* stop) {
    if (!puzzle.Problem().empty()) return {};
    std::vector<Entry> entries;
    const auto add = [&](Route route, std::unique_ptr<Runner> runner, std::uint64_t weight,
                         std::uint64_t from = 0) {
        if ((budgets.routes & static_cast<unsigned>(route)) == 0) return;
        Entry entry;
        entry.runner = std::move(runner);
        entry.weight = std::max<std::uint64_t>(1, weight);
        entry.from = from;
        entry.cost = from;
        entry.state = entry.runner->state;
        entries.push_back(std::move(entry));
    };
    add(Route::ExactLinks, std::make_unique<LinkRunner>(puzzle, false), budgets.linkNodeWeight);
    add(Route::NarrowLinks, std::make_unique<LinkRunner>(puzzle, true), budgets.linkNodeWeight);
    add(Route::Clauses, std::make_unique<ClauseRunner>(puzzle), budgets.conflictWeight);
    // The windows join late: a try of theirs cannot stop half-way, and boards that settle early
    // never need them.
    const bool alone = budgets.routes == static_cast<unsigned>(Route::Windows);
    add(Route::Windows, std::make_unique<WindowRunner>(puzzle, budgets), budgets.windowNodeWeight,
        alone ? 0 : budgets.windowsFrom);
    if (entries.empty()) {
        SolveResult none;
        none.outOfBudget = true;
        return none;
    }
    return Race(std::move(entries), budgets, stop).Run(std::max(threads, 1));
}

}  // namespace Larkspur::Tanglewire
