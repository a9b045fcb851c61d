/*
 * Decides whether a set of clauses over true/false variables can be satisfied, by conflict-driven
 * clause learning. Solve alternates propagation and decisions; on a conflict Analyse derives a new
 * clause, Backtrack undoes levels, and the clause then forces a literal. The methods share the
 * trail, the assigned literals in order, which trailLimits_ cuts into decision levels. Clauses lie
 * one after another in arena_ and are named by their offset there, which changes when CompactArena
 * runs. Inside, a literal is twice its variable's index, plus 1 when negated, so ^ 1 negates it.
 */
#include "puzzle/ClauseSolver.h"

#include <algorithm>
#include <cstdlib>

namespace Larkspur::Tanglewire {

namespace {

// The restart, phase and clean-up settings, tuned on dense 40 x 40 boards (docs/history/).
// Restarts follow the recent learnt clauses' glue in the focused stretches, and a Luby sequence
// of this many conflicts a unit in the stable ones.
constexpr std::uint64_t LubyUnit = 64;
// The first focused stretch lasts this many conflicts; then stable and focused alternate, each
// pair twice as long as the last. The stable stretches decide towards the largest conflict-free
// assignment seen lately, which finds models sooner.
constexpr std::uint64_t FirstModeSwitch = 2000;
// Conflicts before the saved phases are first reset, each later gap this much longer; they reset
// in turn to the best assignment since the last reset, the default, the best, the opposite, the
// best, and flipped.
constexpr std::uint64_t RephaseInterval = 1000;
// The value a variable takes when it is first decided (later, its saved phase).
constexpr bool DefaultPhase = false;
// The activity decay factor (closer to 1 remembers longer).
constexpr double Decay = 0.95;
// Conflicts before the first clean-up of learnt clauses, and the growth per clean-up.
constexpr std::uint64_t FirstReduce = 4000;
constexpr std::uint64_t ReduceGrowth = 300;

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...: the restart lengths that waste at most a log factor.
std::uint64_t Luby(std::uint64_t index) {
    // The first loop finds the smallest block of length 2^k - 1 that holds index; the second steps
    // into smaller blocks until index is the last place of one, whose value is 2^seq. For index 4:
    // size 7, seq 2; then size 3, seq 1, index 1; then size 1, seq 0, index 0, giving 1.
    std::uint64_t size = 1;
    int seq = 0;
    while (size < index + 1) {
        ++seq;
        size = 2 * size + 1;
    }
    while (size - 1 != index) {
        size = (size - 1) >> 1;
        --seq;
        index = index % size;
    }
    return std::uint64_t{1} << seq;
}

}  // namespace

// Maps 3 to 4 and -3 to 5. Zero has no literal and must not be passed; AddClause skips it.
ClauseSolver::Lit ClauseSolver::ToLit(int dimacs) {
    const auto var = static_cast<std::uint32_t>(std::abs(dimacs) - 1);
    return 2 * var + (dimacs < 0 ? 1u : 0u);
}

// The arrays by variable grow together, and watches_ by two, one list for each literal. Returns
// the variable's outside number, which starts at 1.
int ClauseSolver::NewVariable() {
    const auto var = static_cast<std::uint32_t>(assigns_.size());
    assigns_.push_back(Undef);
    levels_.push_back(0);
    reasons_.push_back(NoClause);
    phase_.push_back(DefaultPhase);
    target_.push_back(Undef);
    best_.push_back(Undef);
    activity_.push_back(0.0);
    seen_.push_back(0);
    heapPos_.push_back(-1);
    decision_.push_back(true);
    watches_.emplace_back();
    watches_.emplace_back();
    HeapInsert(var);
    return static_cast<int>(var) + 1;
}

// Returns false once the clauses are known to contradict each other. A clause that already holds
// is not stored, and variables not yet known are created on the way.
bool ClauseSolver::AddClause(std::span<const int> literals) {
    if (unsatisfiable_) return false;
    // The loop below drops false literals and skips clauses with a true one, which is right only
    // for values that no later backtrack undoes, so the search goes back to level 0 first.
    Backtrack(0);
    std::vector<Lit> lits;
    lits.reserve(literals.size());
    for (int dimacs : literals) {
        if (dimacs == 0) continue;
        while (VariableCount() < std::abs(dimacs)) NewVariable();
        lits.push_back(ToLit(dimacs));
    }
    // Sorting puts equal literals side by side, and also a variable's two literals (2 gives 2, -2
    // gives 3), so one look at the neighbour finds a clause that is always true.
    std::sort(lits.begin(), lits.end());
    lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
    size_t kept = 0;
    for (size_t i = 0; i < lits.size(); ++i) {
        if (i + 1 < lits.size() && lits[i + 1] == (lits[i] ^ 1)) return true;  // always true
        if (Value(lits[i]) == True) return true;
        if (Value(lits[i]) == False) continue;  // false before any decision
        lits[kept++] = lits[i];
    }
    lits.resize(kept);
    if (lits.empty()) {
        unsatisfiable_ = true;
        return false;
    }
    // A single literal cannot be watched in two places, so it becomes a level 0 assignment instead
    // of a stored clause.
    if (lits.size() == 1) {
        Assign(lits[0], NoClause);
        if (Propagate() != NoClause) unsatisfiable_ = true;
        return !unsatisfiable_;
    }
    Attach(StoreClause(lits, false, 0));
    return true;
}

// Lays out three header words (size, glue with flags, activity) and then the literals, and returns
// the offset of the first word. The glue is capped so that a large one cannot reach RemovedFlag.
// Growing arena_ may move it, so no pointer from Lits may be held across this call.
std::uint32_t ClauseSolver::StoreClause(const std::vector<Lit>& lits, bool learnt, std::uint32_t lbd) {
    const auto clause = static_cast<std::uint32_t>(arena_.size());
    arena_.push_back(static_cast<std::uint32_t>(lits.size()));
    arena_.push_back(std::min(lbd, RemovedFlag - 1) | (learnt ? LearntFlag : 0u));
    arena_.push_back(0);  // activity 0.0f
    arena_.insert(arena_.end(), lits.begin(), lits.end());
    return clause;
}

// Needs at least two literals. Each of the first two gets a watch in its own list, which Propagate
// visits when that literal becomes false; the other one goes along as the blocker.
void ClauseSolver::Attach(std::uint32_t clause) {
    const Lit* lits = Lits(clause);
    watches_[lits[0]].push_back({clause, lits[1]});
    watches_[lits[1]].push_back({clause, lits[0]});
}

// The variable must be unassigned. The trail doubles as the propagation queue, so pushing the
// literal also schedules it. Decisions and level 0 facts pass NoClause as the reason.
void ClauseSolver::Assign(Lit lit, std::uint32_t reason) {
    const std::uint32_t var = Var(lit);
    assigns_[var] = (lit & 1) ? False : True;
    levels_[var] = Level();
    reasons_[var] = reason;
    trail_.push_back(lit);
}

// Unit propagation over the watches; the conflicting clause, or NoClause.
std::uint32_t ClauseSolver::Propagate() {
    // queueHead_ parts the trail into literals already propagated and those still waiting.
    std::uint32_t conflict = NoClause;
    while (queueHead_ < trail_.size() && conflict == NoClause) {
        const Lit falseLit = trail_[queueHead_++] ^ 1;
        ++stats_.propagations;
        std::vector<Watch>& ws = watches_[falseLit];
        // The list is compacted in place: i reads, j writes, and a watch that moves to another
        // list is simply not written back.
        size_t i = 0;
        size_t j = 0;
        while (i < ws.size()) {
            const Watch w = ws[i++];
            // A true blocker means the clause holds, without a look into the arena.
            if (Value(w.blocker) == True) {
                ws[j++] = w;
                continue;
            }
            Lit* lits = Lits(w.clause);
            // Puts the false literal second, so a literal the clause forces stands first. Analyse,
            // Redundant and Locked rely on that place.
            if (lits[0] == falseLit) std::swap(lits[0], lits[1]);
            const Lit first = lits[0];
            if (first != w.blocker && Value(first) == True) {
                ws[j++] = {w.clause, first};
                continue;
            }
            const std::uint32_t size = Size(w.clause);
            bool moved = false;
            for (std::uint32_t k = 2; k < size; ++k) {
                if (Value(lits[k]) != False) {
                    std::swap(lits[1], lits[k]);
                    // The new watch is not false, so its list is never ws, and the reference stays
                    // valid during the push.
                    watches_[lits[1]].push_back({w.clause, first});
                    moved = true;
                    break;
                }
            }
            if (moved) continue;
            // No replacement was found, so all literals but the first are false: the clause either
            // forces the first or is the conflict.
            ws[j++] = {w.clause, first};
            if (Value(first) == False) {
                // The unread watches are still copied down; otherwise the resize below would lose
                // them.
                conflict = w.clause;
                while (i < ws.size()) ws[j++] = ws[i++];
            } else {
                Assign(first, w.clause);
            }
        }
        ws.resize(j);
    }
    // The waiting literals belong to the conflict's level, which Backtrack undoes before the
    // search propagates again.
    if (conflict != NoClause) queueHead_ = trail_.size();
    return conflict;
}

// First unique implication point: the learnt clause holds one literal of the conflict level,
// first, and the literal of the level to jump back to second.
void ClauseSolver::Analyse(std::uint32_t conflict, std::vector<Lit>& learnt, int& backLevel,
                           std::uint32_t& lbd) {
    // Place 0 is held for the conflict level's literal, which is found last.
    learnt.assign(1, 0);
    // Counts the marked variables of the conflict level not yet replaced by their reasons. Say a,
    // then b, are set at this level, b by (b, not a), and (not a, not b) fails: open is 2, taking
    // b leaves 1, its reason adds nothing new, and taking a leaves 0, so "not a" is learnt.
    int open = 0;
    Lit p = 0;
    bool haveP = false;
    size_t index = trail_.size();
    std::uint32_t clause = conflict;
    for (;;) {
        if (IsLearnt(clause)) BumpClause(clause);
        const Lit* lits = Lits(clause);
        const std::uint32_t size = Size(clause);
        // In a reason, place 0 is p itself, the literal being replaced, so the walk starts at 1.
        for (std::uint32_t k = haveP ? 1 : 0; k < size; ++k) {
            const Lit q = lits[k];
            const std::uint32_t v = Var(q);
            // Literals false at level 0 are false for good and add nothing to the clause.
            if (seen_[v] || levels_[v] == 0) continue;
            BumpVariable(v);
            seen_[v] = 1;
            if (levels_[v] >= Level())
                ++open;
            else
                learnt.push_back(q);
        }
        while (!seen_[Var(trail_[--index])]) {
        }
        p = trail_[index];
        haveP = true;
        seen_[Var(p)] = 0;
        // Stops before asking for p's reason, since p may be a decision without one.
        if (--open == 0) break;
        clause = reasons_[Var(p)];
    }
    learnt[0] = p ^ 1;

    // Drop the literals implied by the others (their reasons lead only to the clause's levels).
    std::uint32_t levelsMask = 0;
    // One bit for each level modulo 32, so levels 3 and 35 share a bit. A shared bit only makes
    // Redundant search further; it cannot make its answer wrong.
    for (size_t i = 1; i < learnt.size(); ++i) levelsMask |= 1u << (levels_[Var(learnt[i])] & 31);
    // Keeps the list of marks to clear, as learnt is about to shrink and Redundant adds marks of
    // its own.
    toClear_.assign(learnt.begin(), learnt.end());
    size_t kept = 1;
    for (size_t i = 1; i < learnt.size(); ++i)
        if (reasons_[Var(learnt[i])] == NoClause || !Redundant(learnt[i], levelsMask))
            learnt[kept++] = learnt[i];
    learnt.resize(kept);
    for (Lit lit : toClear_) seen_[Var(lit)] = 0;

    backLevel = 0;
    if (learnt.size() > 1) {
        size_t best = 1;
        for (size_t i = 2; i < learnt.size(); ++i)
            if (levels_[Var(learnt[i])] > levels_[Var(learnt[best])]) best = i;
        // Of the remaining literals, the one from the highest level must be watched, as it is the
        // first of them to be unassigned on a later backtrack. With levels 9, 2 and 5 the last
        // moves to second place and the jump goes to level 5.
        std::swap(learnt[1], learnt[best]);
        backLevel = levels_[Var(learnt[1])];
    }
    lbd = LevelsIn(learnt);
}

// Follows reasons back from lit, which must have one itself. If each path ends in a marked
// variable or at level 0, the other literals already imply it and it can go. Marks made on success
// stay, which saves later calls the same walk.
bool ClauseSolver::Redundant(Lit lit, std::uint32_t levelsMask) {
    stack_.assign(1, lit);
    const size_t top = toClear_.size();
    while (!stack_.empty()) {
        const Lit q = stack_.back();
        stack_.pop_back();
        const std::uint32_t clause = reasons_[Var(q)];
        const Lit* lits = Lits(clause);
        const std::uint32_t size = Size(clause);
        for (std::uint32_t k = 1; k < size; ++k) {
            const Lit l = lits[k];
            const std::uint32_t v = Var(l);
            if (seen_[v] || levels_[v] == 0) continue;
            // A decision, or a level that the clause does not have, cannot be traced back to the
            // clause's literals, so the search fails there.
            if (reasons_[v] != NoClause && (levelsMask & (1u << (levels_[v] & 31)))) {
                seen_[v] = 1;
                stack_.push_back(l);
                toClear_.push_back(l);
                continue;
            }
            // Only this call's marks are taken back; they were guesses that did not hold.
            for (size_t c = top; c < toClear_.size(); ++c) seen_[Var(toClear_[c])] = 0;
            toClear_.resize(top);
            return false;
        }
    }
    return true;
}

// Counts the distinct levels among the literals, the clause's glue. Raising stamp_ makes all older
// stamps stale without clearing the array. It is sized by the current level, so the call must come
// before the backtrack.
std::uint32_t ClauseSolver::LevelsIn(const std::vector<Lit>& lits) {
    if (levelStamp_.size() < static_cast<size_t>(Level()) + 1)
        levelStamp_.resize(static_cast<size_t>(Level()) + 1, 0);
    ++stamp_;
    std::uint32_t glue = 0;
    for (Lit lit : lits) {
        const auto level = static_cast<size_t>(levels_[Var(lit)]);
        if (levelStamp_[level] != stamp_) {
            levelStamp_[level] = stamp_;
            ++glue;
        }
    }
    return glue;
}

void ClauseSolver::Backtrack(int level) {
    if (Level() <= level) return;
    // The trail's length when the next level was opened: with limits 3 and 7, going back to level
    // 1 keeps the first 7 entries.
    const size_t keep = trailLimits_[static_cast<size_t>(level)];
    for (size_t i = trail_.size(); i-- > keep;) {
        const std::uint32_t var = Var(trail_[i]);
        // The undone value becomes the variable's saved phase, which Decide takes up again.
        phase_[var] = assigns_[var] == True;
        assigns_[var] = Undef;
        reasons_[var] = NoClause;
        if (heapPos_[var] < 0 && decision_[var]) HeapInsert(var);
        // Moves the scan in Decide back, so that it cannot pass over a variable that is free
        // again.
        if (!decision_[var]) lateCursor_ = std::min(lateCursor_, static_cast<size_t>(var));
    }
    trail_.resize(keep);
    trailLimits_.resize(static_cast<size_t>(level));
    queueHead_ = trail_.size();
}

// Takes variables from the heap first; those kept out of it are decided last, by index. NoClause
// here means that every variable has a value.
ClauseSolver::Lit ClauseSolver::Decide() {
    while (!heap_.empty()) {
        const std::uint32_t var = HeapPop();
        // Propagation leaves assigned variables in the heap, so they are skipped as they come up.
        if (assigns_[var] != Undef) continue;
        const bool value = (stable_ && target_[var] != Undef) ? target_[var] == True : phase_[var];
        return 2 * var + (value ? 0u : 1u);
    }
    for (; lateCursor_ < assigns_.size(); ++lateCursor_)
        if (assigns_[lateCursor_] == Undef) {
            const auto var = static_cast<std::uint32_t>(lateCursor_);
            return 2 * var + (phase_[var] ? 0u : 1u);
        }
    return NoClause;
}

// The variable is numbered from 1 and must exist already. Turning it off does not leave it unset:
// it is only decided after the heap has run empty.
void ClauseSolver::SetDecisionVariable(int variable, bool decide) {
    const auto var = static_cast<std::uint32_t>(variable - 1);
    decision_[var] = decide;
    if (decide && heapPos_[var] < 0 && assigns_[var] == Undef) HeapInsert(var);
    if (!decide && heapPos_[var] >= 0) {
        // Out of the heap: move the last entry into its place.
        const size_t pos = static_cast<size_t>(heapPos_[var]);
        const std::uint32_t last = heap_.back();
        heap_.pop_back();
        heapPos_[var] = -1;
        // If var was the last entry, the pop has already removed it.
        if (last != var) {
            heap_[pos] = last;
            heapPos_[last] = static_cast<int>(pos);
            // The moved entry may come from another branch of the heap, so it may have to go
            // either way.
            HeapUp(pos);
            HeapDown(static_cast<size_t>(heapPos_[last]));
        }
    }
}

void ClauseSolver::BumpVariable(std::uint32_t var) {
    // Scaling all activities and the bump by the same factor keeps their proportions, and so the
    // heap's order, while avoiding overflow.
    if ((activity_[var] += variableBump_) > 1e100) {
        for (double& a : activity_) a *= 1e-100;
        variableBump_ *= 1e-100;
    }
    if (heapPos_[var] >= 0) HeapUp(static_cast<size_t>(heapPos_[var]));
}

void ClauseSolver::BumpClause(std::uint32_t clause) {
    const float activity = Activity(clause) + static_cast<float>(clauseBump_);
    SetActivity(clause, activity);
    if (activity > 1e20f) {
        for (std::uint32_t c : learnts_) SetActivity(c, Activity(c) * 1e-20f);
        clauseBump_ *= 1e-20;
    }
}

// A clause that is the reason for a current assignment must survive the clean-up, as Analyse may
// still follow it. The forced literal stands first, so one look is enough.
bool ClauseSolver::Locked(std::uint32_t clause) {
    const Lit first = Lits(clause)[0];
    return Value(first) == True && reasons_[Var(first)] == clause;
}

// Keeps the learnt clauses of low glue, and of the rest the more active half.
void ClauseSolver::ReduceLearnts() {
    std::sort(learnts_.begin(), learnts_.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (Glue(a) != Glue(b)) return Glue(a) < Glue(b);
        return Activity(a) > Activity(b);
    });
    // With glues 1, 2, 2, 2, 5, 7 half is 3: the first three stay, the fourth stays for its glue
    // of 2, and the last two go unless they are locked.
    const size_t half = learnts_.size() / 2;
    size_t kept = 0;
    for (size_t i = 0; i < learnts_.size(); ++i) {
        const std::uint32_t c = learnts_[i];
        if (i < half || Glue(c) <= 2 || Locked(c)) {
            learnts_[kept++] = c;
        } else {
            arena_[c + 1] |= RemovedFlag;
            wasted_ += HeaderWords + Size(c);
        }
    }
    learnts_.resize(kept);
    CompactArena();
}

// Drops removed clauses from the watches, the arena and the clause table, renumbering the rest.
void ClauseSolver::CompactArena() {
    // A kept clause's activity word in the old arena takes its new place.
    std::vector<std::uint32_t> arena;
    arena.reserve(arena_.size() - wasted_);
    // Steps from header to header, so the sizes of removed clauses must still be readable.
    for (std::uint32_t c = 0; c < arena_.size(); c += HeaderWords + Size(c)) {
        if (IsRemoved(c)) continue;
        const auto moved = static_cast<std::uint32_t>(arena.size());
        arena.insert(arena.end(), arena_.begin() + c, arena_.begin() + c + HeaderWords + Size(c));
        // The activity has just been copied, so the old word is free to hold the forwarding
        // offset.
        arena_[c + 2] = moved;
    }
    const auto renumbered = [&](std::uint32_t c) { return IsRemoved(c) ? NoClause : arena_[c + 2]; };
    for (auto& ws : watches_) {
        size_t kept = 0;
        for (const Watch& w : ws)
            if (!IsRemoved(w.clause)) ws[kept++] = {renumbered(w.clause), w.blocker};
        ws.resize(kept);
    }
    for (Lit lit : trail_) {
        std::uint32_t& reason = reasons_[Var(lit)];
        // A reason is locked and thus kept, so it always has a new offset.
        if (reason != NoClause) reason = renumbered(reason);
    }
    for (std::uint32_t& c : learnts_) c = renumbered(c);
    // Only now may the old arena go: the lookups above read its flags and forwarding offsets.
    arena_ = std::move(arena);
    wasted_ = 0;
}

// Before a conflict's backtrack: the levels below the conflict's were consistent.
void ClauseSolver::NoteTarget() {
    // Needs an open level, which Solve ensures by handling a level 0 conflict first. With 120
    // literals on the trail and the last level begun at 110, the consistent part is 110.
    const size_t consistent = trailLimits_.back();
    if (stable_ && consistent > targetSize_) {
        targetSize_ = consistent;
        // Cleared first, so that no values from an earlier, shorter assignment are mixed in.
        std::fill(target_.begin(), target_.end(), Undef);
        for (size_t i = 0; i < consistent; ++i) target_[Var(trail_[i])] = assigns_[Var(trail_[i])];
    }
    if (consistent > bestSize_) {
        bestSize_ = consistent;
        std::fill(best_.begin(), best_.end(), Undef);
        for (size_t i = 0; i < consistent; ++i) best_[Var(trail_[i])] = assigns_[Var(trail_[i])];
    }
}

// Resets the saved phases, so a search stuck in one part of the space tries another.
void ClauseSolver::Rephase() {
    switch (rephases_++ % 6) {
        case 1:
            std::fill(phase_.begin(), phase_.end(), DefaultPhase);
            break;
        case 3:
            std::fill(phase_.begin(), phase_.end(), !DefaultPhase);
            break;
        case 5:
            phase_.flip();
            break;
        default:
            for (size_t v = 0; v < phase_.size(); ++v)
                if (best_[v] != Undef) phase_[v] = best_[v] == True;
            break;
    }
    // With the sizes at 0, the next conflict with assignments below its level starts a new record;
    // best_ keeps its old values until then.
    bestSize_ = 0;
    targetSize_ = 0;
    std::fill(target_.begin(), target_.end(), Undef);
}

// In a focused stretch a restart needs 50 conflicts and a recent glue over 1.2 times the long-run
// one: 6.5 against 5 is enough, since the bound is 6. In a stable one the first restart waits for
// 64 conflicts and the third for 128.
bool ClauseSolver::RestartDue(std::uint64_t conflictsSinceRestart, int lubyIndex) const {
    if (!stable_) return conflictsSinceRestart >= 50 && fastGlue_ > 1.2 * slowGlue_;
    return conflictsSinceRestart >= Luby(static_cast<std::uint64_t>(lubyIndex)) * LubyUnit;
}

// Returns Unknown when a limit ends the search; learnt clauses, activities and phases stay, so
// another call goes on from them. maxConflicts counts this call's conflicts, with 0 for no limit,
// while cap is compared with the total over all calls.
ClauseSolver::Answer ClauseSolver::Solve(std::uint64_t maxConflicts, const std::atomic<bool>* stop,
                                         const std::atomic<std::uint64_t>* cap) {
    if (unsatisfiable_) return Answer::Unsatisfiable;
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return Answer::Unknown;
    if (cap != nullptr && stats_.conflicts >= cap->load(std::memory_order_relaxed)) return Answer::Unknown;
    Backtrack(0);
    // A single literal learnt just as an earlier call stopped may still wait to be propagated.
    if (Propagate() != NoClause) {
        unsatisfiable_ = true;
        return Answer::Unsatisfiable;
    }
    if (nextReduce_ == 0) nextReduce_ = FirstReduce;
    std::uint64_t conflicts = 0;
    std::uint64_t sinceRestart = 0;
    int lubyIndex = 0;
    std::uint64_t modeLength = FirstModeSwitch;
    std::uint64_t nextSwitch = modeLength;
    std::vector<Lit> learnt;
    for (;;) {
        const std::uint32_t conflict = Propagate();
        if (conflict != NoClause) {
            ++stats_.conflicts;
            ++conflicts;
            ++sinceRestart;
            // A conflict without any decision to undo means that the clauses contradict each
            // other.
            if (Level() == 0) {
                unsatisfiable_ = true;
                return Answer::Unsatisfiable;
            }
            NoteTarget();
            int backLevel = 0;
            std::uint32_t lbd = 0;
            Analyse(conflict, learnt, backLevel, lbd);
            // After the jump every literal of the learnt clause but the first is false, so the
            // clause forces the first one at once.
            Backtrack(backLevel);
            if (learnt.size() == 1) {
                Assign(learnt[0], NoClause);
            } else {
                const std::uint32_t c = StoreClause(learnt, true, lbd);
                Attach(c);
                learnts_.push_back(c);
                // The clause must be in learnts_ by now, as a rescale in BumpClause reaches only
                // those listed there.
                BumpClause(c);
                Assign(learnt[0], c);
            }
            ++stats_.learntClauses;
            // Raising the bump has the same effect as decaying every activity, without touching
            // them all.
            variableBump_ /= Decay;
            clauseBump_ /= 0.999;
            // The rate 1/conflicts makes both averages plain means at first, over 32 and 4096
            // conflicts; without it they would climb slowly from their starting value.
            const double fastRate = std::max(1.0 / 32, 1.0 / static_cast<double>(stats_.conflicts));
            const double slowRate = std::max(1.0 / 4096, 1.0 / static_cast<double>(stats_.conflicts));
            fastGlue_ += fastRate * (lbd - fastGlue_);
            slowGlue_ += slowRate * (lbd - slowGlue_);
            // Checked after the learnt clause is stored, so the work of the last conflict is kept.
            if ((maxConflicts != 0 && conflicts >= maxConflicts) ||
                (stop != nullptr && stop->load(std::memory_order_relaxed)) ||
                (cap != nullptr && stats_.conflicts >= cap->load(std::memory_order_relaxed))) {
                Backtrack(0);
                return Answer::Unknown;
            }
            continue;
        }
        if (stats_.conflicts >= nextRephase_) {
            // A value of 0 means that nothing is scheduled yet. Starting from no conflicts, the
            // resets come due at 1000, 3000 and 6000.
            if (nextRephase_ != 0) {
                // Must come before Rephase: Backtrack saves the phases of what it undoes and would
                // overwrite the fresh ones.
                Backtrack(0);
                Rephase();
            }
            nextRephase_ = stats_.conflicts + (rephases_ + 1) * RephaseInterval;
        }
        if (conflicts >= nextSwitch) {
            stable_ = !stable_;
            // Starting focused, the switches come at 2000, 4000, 8000 and 12000 conflicts of this
            // call.
            if (!stable_) modeLength *= 2;
            nextSwitch = conflicts + modeLength;
            targetSize_ = 0;
            std::fill(target_.begin(), target_.end(), Undef);
            Backtrack(0);
            sinceRestart = 0;
            lubyIndex = 0;
        } else if (RestartDue(sinceRestart, lubyIndex)) {
            Backtrack(0);
            sinceRestart = 0;
            ++lubyIndex;
            ++stats_.restarts;
        }
        if (stats_.conflicts >= nextReduce_) {
            ++reduceCount_;
            // The gaps grow by 300: clean-ups fall due at 4000, 8300 and 12900 conflicts.
            nextReduce_ = stats_.conflicts + FirstReduce + reduceCount_ * ReduceGrowth;
            ReduceLearnts();
        }
        const Lit decision = Decide();
        // All variables are set and propagation found no conflict, so this is a solution. It is
        // copied out before the backtrack erases it.
        if (decision == NoClause) {
            model_.resize(assigns_.size());
            for (size_t v = 0; v < assigns_.size(); ++v) model_[v] = assigns_[v] == True;
            Backtrack(0);
            return Answer::Satisfiable;
        }
        ++stats_.decisions;
        // Opens the level first, so that the decision itself belongs to it.
        trailLimits_.push_back(trail_.size());
        Assign(decision, NoClause);
    }
}

// The variable must not be in the heap already; callers check that heapPos_ is negative.
void ClauseSolver::HeapInsert(std::uint32_t var) {
    heapPos_[var] = static_cast<int>(heap_.size());
    heap_.push_back(var);
    HeapUp(heap_.size() - 1);
}

std::uint32_t ClauseSolver::HeapPop() {
    const std::uint32_t top = heap_[0];
    heap_[0] = heap_.back();
    heapPos_[heap_[0]] = 0;
    heap_.pop_back();
    // Comes after the root's position is written, because with a single entry top is also the
    // entry moved to the root.
    heapPos_[top] = -1;
    if (!heap_.empty()) HeapDown(0);
    return top;
}

// Shifts parents down and writes var once at the end. HeapLess is true when its first argument
// belongs nearer the root.
void ClauseSolver::HeapUp(size_t pos) {
    const std::uint32_t var = heap_[pos];
    while (pos > 0) {
        const size_t parent = (pos - 1) / 2;
        if (!HeapLess(var, heap_[parent])) break;
        heap_[pos] = heap_[parent];
        heapPos_[heap_[pos]] = static_cast<int>(pos);
        pos = parent;
    }
    heap_[pos] = var;
    heapPos_[var] = static_cast<int>(pos);
}

void ClauseSolver::HeapDown(size_t pos) {
    const std::uint32_t var = heap_[pos];
    for (;;) {
        size_t child = 2 * pos + 1;
        if (child >= heap_.size()) break;
        // The children of place 3 are 7 and 8, and the second may lie past the end. The one that
        // belongs nearer the root moves up, which keeps the order between the two.
        if (child + 1 < heap_.size() && HeapLess(heap_[child + 1], heap_[child])) ++child;
        if (!HeapLess(heap_[child], var)) break;
        heap_[pos] = heap_[child];
        heapPos_[heap_[pos]] = static_cast<int>(pos);
        pos = child;
    }
    heap_[pos] = var;
    heapPos_[var] = static_cast<int>(pos);
}

}  // namespace Larkspur::Tanglewire
