// Starting levels, the completion sequence (stars, gifts, records, the popup), locks, hints,
// the interstitial cadence and the level buttons.
#include <gtest/gtest.h>

#include "framework/navigation/ScreenManager.h"
#include "progress/ProgressFixture.h"

namespace progresstest {
namespace {

// Type-tagged text of each item, so a wrong type fails as loudly as a wrong value.
std::vector<std::string> Describe(const std::vector<std::any>& data) {
    std::vector<std::string> out;
    for (const std::any& item : data) {
        // Given a pointer, any_cast returns null unless the stored type is exactly the one asked
        // for. A string or a long therefore falls to the last branch and shows as a question mark
        // with its type name.
        if (const bool* b = std::any_cast<bool>(&item))
            out.push_back(*b ? "true" : "false");
        else if (const int* i = std::any_cast<int>(&item))
            out.push_back(std::to_string(*i));
        else
            out.push_back(std::string("?") + item.type().name());
    }
    return out;
}

class LevelFlowTest : public ProgressTest {
protected:
    // Returns the recorded status, 0 for completed without a star and 1 for completed with one, or
    // -1 when the pack or the level has no record.
    int Status(const std::string& pack, int index) const {
        const GameManager::LevelStatuses* statuses = game->PackLevelStatuses().Find(pack);
        const int* status = statuses != nullptr ? statuses->Find(index) : nullptr;
        return status != nullptr ? *status : -1;
    }
    int LastCompleted(const std::string& pack) const {
        const int* last = game->PackLastCompletedLevel().Find(pack);
        return last != nullptr ? *last : -1;
    }
    int ActiveIndex() const { return game->ActiveLevelData() ? game->ActiveLevelData()->LevelIndex() : -1; }
    // Ten moves exceed the 4 lines of a level, so these completions move progress on without
    // adding stars.
    void CompleteInOrder(int pack, int count) {
        for (int i = 0; i < count; ++i) {
            Start(pack, i);
            Complete(10);
        }
    }
};

TEST_F(LevelFlowTest, StarNeedsMovesWithinTheLineCountAndAStatusOnlyRises) {
    Build();
    struct Step {
        int moves;
        int status, stars, starEvents;
        std::string earned, hadStar;
    };
    // The level has 4 lines.
    const std::vector<Step> steps = {
        {5, 0, 0, 0, "false", "false"},
        {4, 1, 1, 1, "true", "false"},
        {4, 1, 1, 1, "true", "true"},
        {9, 1, 1, 1, "false", "true"},
    };
    // The steps replay one level on the same save, so their order matters. 5 moves miss the star,
    // 4 earn it, 4 again earn it without a second count or event, and 9 leave the status at 1.
    for (const Step& s : steps) {
        SCOPED_TRACE("moves " + std::to_string(s.moves));
        Start(0, 0);
        Complete(s.moves);
        std::vector<std::string> data = Describe(LastCompletion());
        ASSERT_EQ(data.size(), 10u);
        EXPECT_EQ(data[3], s.earned);
        EXPECT_EQ(data[4], s.hadStar);
        EXPECT_EQ(Status("p1", 0), s.status);
        EXPECT_EQ(game->StarAmount(), s.stars);
        EXPECT_EQ(starsIncreased, s.starEvents);
        EXPECT_TRUE(game->IsLevelCompleted(Level(0, 0)));
        EXPECT_EQ(game->HasEarnedStar(Level(0, 0)), s.status == 1);
    }
}

TEST_F(LevelFlowTest, PopupDataDescribesTheCompletion) {
    Build();
    CompleteInOrder(0, 2);
    Start(0, 2);
    Complete(3);
    // Positions 1 and 2 are the moves and the line count, 3 and 4 the star earned now and held
    // before. In both lists here, position 7 matches the number of levels completed before this
    // one and position 8 the number of this level, counted from 1.
    EXPECT_EQ(Describe(LastCompletion()), (std::vector<std::string>{"false", "3", "4", "true", "false",
                                                                    "true", "false", "2", "3", "25"}));

    // A replay of an earlier level is not new and leaves the furthest level where it was.
    Start(0, 0);
    Complete(7);
    EXPECT_EQ(Describe(LastCompletion()), (std::vector<std::string>{"false", "7", "4", "false", "false",
                                                                    "false", "false", "3", "1", "25"}));
    EXPECT_EQ(LastCompleted("p1"), 2);

    // The last level of its pack.
    Build([](GameManager& g) { g.unlockAllPacks = true; });
    // Level 2 is started directly, with levels 0 and 1 never played: starting does not check the
    // lock. The furthest level jumps to 2, while the skipped levels get no status, hence the -1
    // below.
    Start(1, 2);
    Complete(4);
    EXPECT_EQ(Describe(LastCompletion())[0], "true");
    EXPECT_EQ(LastCompleted("p2"), 2);
    EXPECT_EQ(Status("p2", 0), -1);
}

TEST_F(LevelFlowTest, EveryTwentyFifthNewLevelGivesOneHint) {
    Build();
    std::vector<int> giftsAt;
    for (int i = 0; i < 50; ++i) {
        Start(0, i);
        Complete(10);
        // Position 6 says whether a gift was given. Levels are noted counted from 1, so indices 24
        // and 49 appear as 25 and 50.
        if (Describe(LastCompletion())[6] == "true") giftsAt.push_back(i + 1);
    }
    EXPECT_EQ(giftsAt, (std::vector<int>{25, 50}));
    EXPECT_EQ(game->HintAmount(), 5 + 2);

    // Level 25 is replayed, now with few enough moves for its first star. It is still not a new
    // level, so it gives no second gift and the hints stay at 7.
    Start(0, 24);
    Complete(4);
    EXPECT_EQ(Describe(LastCompletion())[6], "false");
    EXPECT_EQ(game->HintAmount(), 7);

    // An interval below 1 would divide by zero; it is taken as 1.
    Build([](GameManager& g) { g.numLevelsForGift = 0; });
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "[GameManager] numLevelsForGift must be at least 1, not 0; using 1"));
    Start(0, 0);
    Complete(4);
    EXPECT_EQ(Describe(LastCompletion())[6], "true");
    EXPECT_EQ(Describe(LastCompletion())[9], "1");
}

TEST_F(LevelFlowTest, TheDailyPuzzleTakesNoPartInTheGiftCount) {
    // With a gift due at every new level, a daily level that took part in the count would add a
    // hint at once.
    Build([](GameManager& g) { g.numLevelsForGift = 1; });
    Start(0, 0);
    Complete(4);
    EXPECT_EQ(Describe(LastCompletion())[6], "true") << "every new level earns a gift here";
    EXPECT_EQ(game->HintAmount(), 6);

    // The pack holds one level file borrowed from p1, whose level is already completed there. The
    // game receives plain pointers to the pack and its level, so both must outlive the play.
    PackInfo daily;
    daily.packId = "daily_2026-12-21";
    daily.levelFiles.push_back(Pack(0).levelFiles[0]);
    game->StartLevel(&daily, &daily.LevelDatas()[0]);
    Complete(4);
    EXPECT_EQ(Describe(LastCompletion())[6], "false");
    EXPECT_EQ(game->HintAmount(), 6);
    EXPECT_TRUE(game->IsLevelCompleted(daily.LevelDatas()[0])) << "recorded like any level";
    Stop();  // before the pack the game still plays goes
}

TEST_F(LevelFlowTest, LevelsOpenUpToOnePastTheFurthestCompleted) {
    Build([](GameManager& g) { g.unlockAllPacks = true; });
    CompleteInOrder(0, 4);
    std::vector<bool> locked;
    for (int i = 0; i <= 5; ++i) locked.push_back(game->IsLevelLocked(Level(0, i)));
    // Indices 0 to 3 are completed, so the furthest is 3 and index 4 is the last one open. In a
    // pack not yet played only the first level is open, as the next two checks show.
    EXPECT_EQ(locked, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_FALSE(game->IsLevelLocked(Level(1, 0)));
    EXPECT_TRUE(game->IsLevelLocked(Level(1, 1)));
    EXPECT_EQ(game->GetNumCompletedLevels(Pack(0)), 4);
    EXPECT_FLOAT_EQ(game->GetPackProgress(Pack(0)), 4 / 50.0f);
    EXPECT_EQ(game->GetNumCompletedLevels(Pack(1)), 0);
    // A pack without levels would make the progress 0 / 0; it has to come out as 0.
    PackInfo empty;
    empty.packId = "empty";
    EXPECT_EQ(game->GetPackProgress(empty), 0);

    Build([](GameManager& g) { g.unlockAllLevels = true; });
    EXPECT_FALSE(game->IsLevelLocked(Level(1, 2)));
}

TEST_F(LevelFlowTest, StarPacksOpenAtTheirThreshold) {
    struct Case {
        int stars;
        bool unlockAll;
        bool starPackLocked;
    };
    // The values 9 and 10 sit on both sides of the threshold of p2, which shows that reaching it
    // is enough. The third case opens the pack with no stars at all.
    for (const Case& c : {Case{9, false, true}, Case{10, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        Build([&](GameManager& g) {
            g.startingStars = c.stars;
            g.unlockAllPacks = c.unlockAll;
        });
        EXPECT_EQ(game->StarAmount(), c.stars);
        EXPECT_EQ(game->IsPackLocked(Pack(1)), c.starPackLocked);
        EXPECT_FALSE(game->IsPackLocked(Pack(0)));
    }
}

TEST_F(LevelFlowTest, AHintIsSpentWhenAvailableEvenIfTheBoardRefusesIt) {
    struct Case {
        const char* name;
        int hints;
        bool freeHints;
        bool dragging;
        int hintsAfter;
        size_t linesHinted;
        size_t noHintsShowings;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"no hints", 0, false, false, 0, 0, 1, "+"},
        {"free hints", 0, true, false, 0, 1, 0, "+"},
        {"three hints", 3, false, false, 2, 1, 0, "2"},
        {"while dragging: refused, and used all the same", 3, false, true, 2, 0, 0, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build([&](GameManager& g) {
            g.startingHints = c.hints;
            g.freeHints = c.freeHints;
        });
        Start(0, 0);
        EXPECT_EQ(hintText->text, c.hints == 0 ? "+" : std::to_string(c.hints));
        auto at = [this](int r, int col) { return board->CellScreenCenter(r, col).value_or(host::Vec2{}); };
        // A press followed by a move leaves a line being drawn when the hint is asked for. The
        // board then marks no line, yet the count still falls from 3 to 2.
        if (c.dragging) {
            router->Press(0, at(1, 0));
            router->Move(0, at(1, 1));
        }
        game->ShowHint();
        EXPECT_EQ(game->HintAmount(), c.hintsAfter);
        EXPECT_EQ(board->CurrentLevelSaveData()->hintLineIndices.size(), c.linesHinted);
        EXPECT_EQ(noHintsPopup->showings.size(), c.noHintsShowings);
        EXPECT_EQ(hintText->text, c.text);
        if (c.dragging) router->Release(0, at(1, 1));
    }
    // This continues on the scene of the last case, where 2 hints are left, so 2 + 3 gives 5 and
    // the label must follow without a new level start.
    game->GiveHints(3);
    EXPECT_EQ(hintText->text, "5");
}

TEST_F(LevelFlowTest, InterstitialCountdownRestartsOnceItRunsOut) {
    Build([](GameManager& g) { g.numLevelsBetweenAds = 3; });
    std::vector<int> countdown{game->NumLevelsTillAd()};
    for (int i = 0; i < 4; ++i) {
        Start(0, 0);
        countdown.push_back(game->NumLevelsTillAd());
        // The last start is not completed, so the list ends with the value that start leaves. Only
        // completions lower the countdown, and replays of the same level count as well.
        if (i < 3) {
            Complete(4);
            countdown.push_back(game->NumLevelsTillAd());
        }
    }
    // The fourth start finds the countdown run out: it asks for the ad and starts over.
    EXPECT_EQ(countdown, (std::vector<int>{3, 3, 2, 2, 1, 1, 0, 3}));
}

TEST_F(LevelFlowTest, NeighbourLevelsStopAtThePackEndsAndTheButtonsFollowLocks) {
    Build([](GameManager& g) { g.unlockAllPacks = true; });
    Start(1, 0);
    EXPECT_FALSE(prevButton->interactable);
    EXPECT_FALSE(nextButton->interactable);  // level 2 is locked
    // At the first level there is no earlier one, so the call must leave the active level as it
    // is.
    game->LastLevel();
    EXPECT_EQ(ActiveIndex(), 0);
    Complete(4);

    Start(1, 0);
    EXPECT_TRUE(nextButton->interactable);
    nextButton->onClick.Invoke();
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_TRUE(prevButton->interactable);
    // Only index 0 is completed, which opens levels up to index 1, so the next button is off
    // because of the lock and not because the pack ends.
    EXPECT_FALSE(nextButton->interactable);
    prevButton->onClick.Invoke();
    EXPECT_EQ(ActiveIndex(), 0);

    Start(1, 2);
    // The index alone could not tell a refused step from a restart of the same level, so the
    // number of starts is compared too.
    const int started = levelsStarted;
    EXPECT_FALSE(nextButton->interactable);
    game->NextLevel();
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(levelsStarted, started);
}

TEST_F(LevelFlowTest, CompletingALevelDropsItsUnfinishedBoard) {
    Build();
    Start(0, 0);
    DrawRow(0);
    ASSERT_NE(game->LevelSaveDatas().Find("p1_1"), nullptr);
    EXPECT_EQ((*game->LevelSaveDatas().Find("p1_1"))->numMoves, 1);
    // Drawing the remaining rows solves the level on the board itself, so the popup comes from
    // real play here and not from SendCompletion. Each row is one move, which makes 4.
    for (int row = 1; row < 4; ++row) DrawRow(row);

    ASSERT_EQ(completePopup->showings.size(), 1u);
    EXPECT_EQ(Describe(LastCompletion())[1], "4");
    EXPECT_EQ(game->LevelSaveDatas().Find("p1_1"), nullptr);
    EXPECT_TRUE(game->IsLevelCompleted(Level(0, 0)));
    // The board still shows the solved level until the player moves on.
    EXPECT_TRUE(board->CheckLevelComplete());
    EXPECT_EQ(board->CurrentLevelSaveData()->numMoves, 4);

    Answer("replay");
    ASSERT_NE(game->LevelSaveDatas().Find("p1_1"), nullptr);
    // The pointers are compared, not the contents: the board and the game must share one save
    // object, so that moves drawn on the board are in the record the game keeps.
    EXPECT_EQ(board->CurrentLevelSaveData(), game->LevelSaveDatas().Find("p1_1")->get());
    EXPECT_EQ(board->CurrentLevelSaveData()->numMoves, 0);
    EXPECT_FALSE(board->CheckLevelComplete());
}

TEST_F(LevelFlowTest, ThePopupsActionDecidesWhatComesNext) {
    withScreens = true;
    Build();
    struct Case {
        const char* name;
        std::vector<std::any> answer;
        int activeIndex;
        const char* screen;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"next_level", {std::string("next_level")}, 2, "game", true},
        {"replay", {std::string("replay")}, 1, "game", true},
        {"back_to_level_list", {std::string("back_to_level_list")}, 1, "pack_levels", false},
        {"back_to_bundle_list", {std::string("back_to_bundle_list")}, 1, "bundles", false},
        {"unknown action", {std::string("menu")}, 1, "game", false},
        {"no data", {}, 1, "game", false},
        {"not a string", {42}, 1, "game", false},
    };
    auto* screens = Larkspur::ScreenManager::Instance();
    CompleteInOrder(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with the same trail of screens, so that the actions that go back have a
        // list to return to whatever the case before left open.
        screens->Home();
        screens->Show("bundles");
        screens->Show("pack_levels");
        Start(0, 1);
        ASSERT_EQ(CurrentScreen(), "game");
        SendCompletion(4);
        const int started = levelsStarted;
        // Hide is called directly because some answers are empty or not strings, which Answer
        // cannot send. The popup is still open, since SendCompletion does not close it as Complete
        // does.
        completePopup->Hide(false, c.answer);
        Frames(5);
        EXPECT_EQ(ActiveIndex(), c.activeIndex);
        EXPECT_EQ(CurrentScreen(), c.screen);
        // Replay and an unknown action both end on level 1 and the game screen; only the number of
        // starts tells them apart.
        EXPECT_EQ(levelsStarted, started + (c.starts ? 1 : 0));
    }
}

}  // namespace
}  // namespace progresstest
