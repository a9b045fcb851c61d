// The --level scene played through the real binary: from an empty board to a solved one, the
// level flow's popups, and progress kept in the data folder from one run to the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The expected numbers in the tests, such as nine lines and seven rows, and the cells in the draw
// commands belong to this fixture and must change together with it.
const std::string kSeven = std::string(TW_SOURCE_DIR) + "/tests/game/levelplay/fixtures/seven.txt";

// The status is what pclose returns, so 0 means a normal exit with code 0. It stays -1 if the game
// could not be started, and the tests then stop at their first assert.
struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> dumps;
};

// Runs the game headless on a level with a script and collects its dump lines. A fresh run starts
// without a save; otherwise it goes on from the previous run's.
GameRun PlayLevel(const std::string& level, const std::string& script, bool fresh = true) {
    // One script and data folder per test, as CTest runs tests side by side.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder name depends only on the test, so a second call in the same test finds the data
    // of the first one, unless it asks for a fresh start.
    const std::string base = std::string(TW_BINARY_DIR) + "/levelplay_" + name;
    const std::string scriptPath = base + ".txt";
    if (fresh) std::filesystem::remove_all(base + "_data");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game opens it.
    std::ofstream(scriptPath) << script;
    const std::string command = std::string(TW_GAME_BINARY) + " --headless --quiet --data-dir " + base +
                                "_data --level " + level + " --script " + scriptPath;
    GameRun run;
    // The pipe carries only standard output; error output goes wherever the test's own does.
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return run;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    // The output has been read to its end before this call. Closing the pipe earlier could stop
    // the game with a broken pipe, and the status would no longer tell how it ended.
    run.status = pclose(out);
    std::istringstream lines(text);
    // Lines that do not start with a brace are skipped as ordinary text. One that does but is not
    // valid JSON makes parse throw, which fails the test.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') run.dumps.push_back(nlohmann::json::parse(line));
    return run;
}

// Eight of the nine lines, each one draw and so one move. The last, 6,1 to 6,3, is left to the
// tests, so that they choose the moment at which the level is completed.
const char* kAllButTheLast =
    "draw 0,0 0,1 0,2 0,3 1,3 2,3 2,4 3,4\n"
    "draw 0,4 0,5 0,6 1,6 2,6 3,6 4,6 5,6 6,6\n"
    "draw 1,2 1,1 1,0 2,0 3,0 4,0\n"
    "draw 1,4 1,5 2,5 3,5 4,5 5,5\n"
    "draw 2,2 2,1 3,1 4,1\n"
    "draw 3,2 4,2 4,3 5,3\n"
    "draw 4,4 5,4 6,4 6,5\n"
    "draw 5,2 5,1 5,0 6,0\n";

TEST(LevelPlay, SolvingALevelSendsOneCompletionWithTheMoveCount) {
    GameRun run = PlayLevel(
        kSeven, std::string("dump\n") + kAllButTheLast + "dump\ndraw 6,1 6,2 6,3\nframes 3\ndump\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.dumps.size(), 3u);

    // These references point into run.dumps and stay valid because run is not changed afterwards.
    const auto& start = run.dumps[0]["board"];
    EXPECT_EQ(start["level_id"], "seven");
    EXPECT_EQ(start["rows"], 7);
    EXPECT_EQ(start["lines"][0], nlohmann::json::parse("[0,0,3,4]"));
    EXPECT_EQ(start["moves_text"], "0");
    EXPECT_EQ(start["lines_text"], "0/9");
    EXPECT_EQ(start["undo"], false);
    EXPECT_EQ(start["draw_state"], "None");

    const auto& almost = run.dumps[1]["board"];
    EXPECT_EQ(almost["complete"], false);
    // Eight finished lines must not count as a completion; the event counter may move only with
    // the ninth.
    EXPECT_EQ(almost["events"], 0);
    EXPECT_EQ(almost["moves"], 8);
    EXPECT_EQ(almost["undo"], true);

    const auto& solved = run.dumps[2]["board"];
    EXPECT_EQ(solved["complete"], true);
    // The dump is taken three frames after the last draw, so a completion sent again on each frame
    // would show up as more than one.
    EXPECT_EQ(solved["events"], 1);
    EXPECT_EQ(solved["moves"], 9);
    EXPECT_EQ(solved["lines_text"], "9/9");
    EXPECT_EQ(solved["fill_text"], "100%");
    EXPECT_EQ(solved["saved"], solved["lines"]);
    EXPECT_EQ(solved["connected"], nlohmann::json(std::vector<bool>(9, true)));
    EXPECT_EQ(run.dumps[2]["popups"], nlohmann::json::parse(R"(["level_complete"])"));
    // Solving costs no hints and gives one star. The "boards" list is empty because a solved board
    // is no longer kept as an unfinished one.
    EXPECT_EQ(run.dumps[2]["progress"],
              nlohmann::json::parse(
                  R"({"stars":1,"hints":5,"hint_text":"5","active_pack":"level",)"
                  R"("active_level_index":0,"num_levels_till_ad":-1,"completed":{"level":{"0":1}},)"
                  R"("last_completed":{"level":0},"boards":[]})"));
    // A warning or error logged at any of the three dumps fails the test, even if the board itself
    // looks right.
    for (const auto& dump : run.dumps)
        for (const auto& line : dump["log"]) EXPECT_EQ(line["level"], "info") << line["text"];
}

TEST(LevelPlay, ButtonsReachTheBoard) {
    GameRun run = PlayLevel(kSeven,
                            "draw 0,0 0,1 0,2\nclick undo_button\ndump\nclick hint_button\ndump\n"
                            "click reset_button\ndump\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.dumps.size(), 3u);
    // Undo takes back the draw and its move, and with nothing left to undo the button's state goes
    // off.
    EXPECT_EQ(run.dumps[0]["board"]["moves"], 0);
    EXPECT_EQ(run.dumps[0]["board"]["undo"], false);
    EXPECT_EQ(run.dumps[1]["board"]["hints"].size(), 1u);
    // A hint counts as a move, so the count goes from 0 to 1 while the stock of hints goes from 5
    // to 4.
    EXPECT_EQ(run.dumps[1]["board"]["moves"], 1);
    EXPECT_EQ(run.dumps[1]["progress"]["hints"], 4);
    EXPECT_EQ(run.dumps[1]["progress"]["hint_text"], "4");
    // Reset does not set the move count back: the 1 from the hint stays, but there is nothing to
    // undo any more.
    EXPECT_EQ(run.dumps[2]["board"]["moves"], 1);
    EXPECT_EQ(run.dumps[2]["board"]["undo"], false);
}

TEST(LevelPlay, ReplayStartsTheLevelEmptyAndNextLevelOnTheLastOneOnlyCloses) {
    // The thirty frames give the completion popup time to open before the script clicks a button
    // in it.
    const std::string solve = std::string(kAllButTheLast) + "draw 6,1 6,2 6,3\nframes 30\n";
    GameRun run = PlayLevel(
        kSeven, solve + "click replay\nframes 30\ndump\n" + solve + "click next_level\nframes 30\ndump\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.dumps.size(), 2u);
    const auto& replayed = run.dumps[0];
    EXPECT_EQ(replayed["popups"], nlohmann::json::array());
    EXPECT_EQ(replayed["board"]["moves"], 0);
    EXPECT_EQ(replayed["board"]["complete"], false);
    EXPECT_EQ(replayed["board"]["events"], 0);
    // Replay empties the board but keeps the earlier completion in the progress.
    EXPECT_EQ(replayed["progress"]["completed"], nlohmann::json::parse(R"({"level":{"0":1}})"));
    // The replayed level is unfinished again, so it is back in the list of kept boards until the
    // second solution removes it.
    EXPECT_EQ(replayed["progress"]["boards"], nlohmann::json::parse(R"(["seven"])"));

    const auto& closed = run.dumps[1];
    EXPECT_EQ(closed["popups"], nlohmann::json::array());
    // There is no level after this one, so the solved board stays on view behind the closed popup
    // and the index stays 0.
    EXPECT_EQ(closed["board"]["complete"], true);
    EXPECT_EQ(closed["board"]["events"], 1);
    EXPECT_EQ(closed["progress"]["active_level_index"], 0);
    EXPECT_EQ(closed["progress"]["boards"], nlohmann::json::array());
}

TEST(LevelPlay, AHalfPlayedBoardAndTheHintCountSurviveARestart) {
    GameRun first = PlayLevel(kSeven,
                              "draw 0,0 0,1 0,2 0,3 1,3 2,3 2,4 3,4\ndraw 1,2 1,1 1,0\n"
                              "click hint_button\nclick hint_button\ndump\nquit\n");
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(first.dumps.size(), 1u);
    // Passing false keeps the data folder of the first run; a fresh start would delete the very
    // save this test is about.
    GameRun second = PlayLevel(kSeven, "dump\n", false);
    ASSERT_EQ(second.status, 0);
    ASSERT_EQ(second.dumps.size(), 1u);

    const auto& before = first.dumps[0];
    const auto& after = second.dumps[0];
    for (const char* key : {"lines", "connected", "moves", "hints"})
        EXPECT_EQ(after["board"][key], before["board"][key]) << key;
    // Two draws and two hints make four moves, and two of the five hints are gone. These fixed
    // numbers also rule out two runs that agree only because both are empty.
    EXPECT_EQ(after["board"]["moves"], 4);
    EXPECT_EQ(after["progress"]["hints"], 3);
    EXPECT_EQ(after["progress"]["boards"], nlohmann::json::parse(R"(["seven"])"));
}

TEST(LevelPlay, WithoutHintsTheHintButtonOpensThePopup) {
    GameRun run = PlayLevel(kSeven,
                            "click hint_button\nclick hint_button\nclick hint_button\nclick hint_button\n"
                            "click hint_button\ndump\nclick hint_button\nframes 30\ndump\n"
                            "click not_enough_hints_ok\nframes 30\ndump\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.dumps.size(), 3u);
    // The five starting hints are used up, and the button shows a plus sign in place of 0.
    EXPECT_EQ(run.dumps[0]["progress"]["hint_text"], "+");
    EXPECT_EQ(run.dumps[0]["board"]["hints"].size(), 5u);
    EXPECT_EQ(run.dumps[1]["popups"], nlohmann::json::parse(R"(["not_enough_hints"])"));
    // The sixth click opens the popup and adds nothing to the board, so there are still five hints
    // on it.
    EXPECT_EQ(run.dumps[1]["board"]["hints"].size(), 5u);
    EXPECT_EQ(run.dumps[2]["popups"], nlohmann::json::array());
}

// This scene has no ads manager: the consent choice of the full game must outlive a run in it.
TEST(LevelPlay, ARunKeepsEveryRecordOfTheSaveInTheGamesOrder) {
    // The path has to be built in the same way as in PlayLevel, since the save must be in place
    // before the game starts.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path data = std::string(TW_BINARY_DIR) + "/levelplay_" + name + "_data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::ofstream(data / "save.json")
        << R"({"game":{"num_stars_earned":[],"last_completed":[],"level_statuses":[],"level_save_datas":[],)"
           R"("star_amount":0,"hint_amount":5,"num_levels_till_ad":3},)"
           R"("sound_manager":{"is_music_on":false,"is_sound_effects_on":true},)"
           R"("mobile_ads_manager":{"consent_status":2}})";
    // False is needed here, or PlayLevel would delete the folder with the prepared save.
    GameRun run = PlayLevel(kSeven, "click hint_button\nquit\n", false);
    ASSERT_EQ(run.status, 0);

    std::ifstream in(data / "save.json");
    // The ordered type keeps the keys as they stand in the file. Plain json sorts them by name and
    // would put "mobile_ads_manager" before "sound_manager" whatever the file says.
    nlohmann::ordered_json saved = nlohmann::ordered_json::parse(in);
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"game", "sound_manager", "mobile_ads_manager"}));
    // The changed hint count proves that the run wrote the save again, so the records checked
    // below went through a real load and store.
    EXPECT_EQ(saved["game"]["hint_amount"], 4);
    EXPECT_EQ(saved["sound_manager"]["is_music_on"], false);
    EXPECT_EQ(saved["mobile_ads_manager"], nlohmann::ordered_json::parse(R"({"consent_status":2})"));
}

TEST(LevelPlay, AnUnreadableLevelLeavesNoBoard) {
    GameRun run = PlayLevel("/nonexistent/level.txt", "dump\n");
    // A level that cannot be read does not end the game with an error: the script still runs, and
    // its dump has a null board.
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_TRUE(run.dumps[0]["board"].is_null());
}

}  // namespace
