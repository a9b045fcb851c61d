/*
 * Starts the built game as a child process, with its input and output redirected to files, and
 * judges it by exit status, printed text and the images it writes. Each test works in its own
 * folder, but the runs within one test share the data folder there, so a test that needs a fresh
 * start for its second run deletes that folder in between. The option parser is tested at the end
 * by calling it directly, without a process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "game/app/AppOptions.h"

namespace {

namespace fs = std::filesystem;

// Status is the exit code, or -1 when the command did not exit normally, which matches none of the
// statuses the tests expect.
struct ProcessResult {
    int status;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, so callers that need content have to
// check for it. Images are read this way too, since a string can hold zero bytes.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game binary with `args`, `input` on standard input, in a fresh data folder.
struct ProcessFixture : ::testing::Test {
    // The process id and the test name together keep tests that run at the same time out of each
    // other's folders.
    fs::path dir =
        fs::path(TW_BINARY_DIR) / ("app_process_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ProcessFixture() {
        // An earlier run that was cut short may have left a folder with the same name, and its
        // saved data would change what the game does.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ProcessFixture() override { fs::remove_all(dir); }

    // The arguments go to a shell as they are, so callers put paths in single quotes themselves,
    // and a path containing such a quote would break the command. Output files are overwritten by
    // each run, while the data folder keeps what the previous run in the test saved.
    ProcessResult Run(const std::string& args, const std::string& input = "") {
        // The temporary stream closes at the end of this statement, so the input is on disk before
        // the command opens it.
        std::ofstream(dir / "in.txt") << input;
        std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(TW_GAME_BINARY) +
                          "' --data-dir '" + (dir / "data").string() + "' " + args + " < '" +
                          (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2> '" +
                          (dir / "err.txt").string() + "'";
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code itself; on Linux an exit with 2
        // arrives as 512. The macros unpack it.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
    }
};

TEST_F(ProcessFixture, ABadCommandExitsWithStatusTwoAndNamesTheLine) {
    std::ofstream(dir / "bad.txt") << "frames 2\n# fine so far\nfly away\ndump\n";
    auto r = Run("--headless --quiet --script '" + (dir / "bad.txt").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script error: 3: unknown command 'fly'\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(ProcessFixture, DumpsFromStandardInputParseAndTheScreenshotIsAPng) {
    std::string shot = (dir / "shot.png").string();
    auto r = Run("--headless --quiet --seed 7 --display 540x960 --script - --screenshot '" + shot + "'",
                 "frames 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // A dump is one line of JSON, so the text up to the first newline is a whole document.
    auto dump = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')));
    EXPECT_EQ(dump["frame"], 2);
    EXPECT_TRUE(dump.contains("screen"));
    EXPECT_TRUE(dump["log"].is_array());
    std::string png = Slurp(shot);
    // A missing screenshot reads as empty, and this stops the test before substr would throw on
    // it.
    ASSERT_GT(png.size(), 1000u);
    // A PNG file begins with one non-text byte followed by these three letters.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(ProcessFixture, UnknownOptionsPrintUsageAndExitWithStatusTwo) {
    auto r = Run("--headless --fly");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option '--fly'"), std::string::npos);
    EXPECT_NE(r.err.find("usage: tanglewire"), std::string::npos);
}

// Every line of the output has to be JSON: parse throws on anything else, which fails the calling
// test.
std::vector<nlohmann::json> Dumps(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

// A frame is drawn only when it changes the picture: none while the screen is still, every one
// while a popup animates open or a finger drags a line.
TEST_F(ProcessFixture, DrawnFramesCountOnlyTheFramesThatChangeThePicture) {
    struct Case {
        const char* name;
        std::string args, script;
        int drawnOverLastStretch;  // between the last two dumps
    };
    const std::string level = std::string(TW_SOURCE_DIR) + "/tests/game/levelplay/fixtures/seven.txt";
    // The first dump comes after the click or press, so the frames those cost stay out of the
    // difference. What remains is 10 frames of the opening popup, or one frame for each of the
    // four moves of the drag; the still cases wait 2 seconds and may draw nothing.
    const Case cases[] = {
        {"still main screen", "", "wait 1\ndump\nwait 2\ndump\n", 0},
        {"still board", "--level '" + level + "'", "wait 1\ndump\nwait 2\ndump\n", 0},
        {"popup opening", "", "wait 1\nclick settings_button\ndump\nframes 10\ndump\n", 10},
        {"drag", "--level '" + level + "'",
         "wait 1\npress-cell 0 0\ndump\nmove-cell 0 1\nmove-cell 0 2\nmove-cell 0 3\nmove-cell 1 3\ndump\n",
         4},
    };
    for (const Case& c : cases) {
        // Consent already given: the consent popup would otherwise open whenever the location
        // check gives up, which on a loaded machine can fall inside a still stretch.
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "save.json") << R"({"mobile_ads_manager":{"consent_status":2}})";
        auto r = Run("--headless --quiet --display 540x960 " + c.args + " --script -", c.script);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        auto dumps = Dumps(r.out);
        ASSERT_EQ(dumps.size(), 2u) << c.name;
        // Without this, a counter stuck at 0 would pass both still cases.
        EXPECT_GT(dumps[0]["drawn_frames"].get<int>(), 0) << c.name;
        EXPECT_EQ(dumps[1]["drawn_frames"].get<int>() - dumps[0]["drawn_frames"].get<int>(),
                  c.drawnOverLastStretch)
            << c.name;
    }
}

// A run repaints its screenshots only where the picture changed since the last one; the file
// must be the one a run that takes only that screenshot writes.
TEST_F(ProcessFixture, ALaterScreenshotMatchesTheSameShotTakenAlone) {
    const std::string steps =
        "wait 1\nclick consent_non_personalized_button\nwait 1\nclick settings_button\nwait 1\n";
    std::string first = (dir / "first.png").string(), later = (dir / "later.png").string();
    std::string alone = (dir / "alone.png").string();
    auto a = Run("--headless --quiet --display 540x960 --script -",
                 "wait 1\nscreenshot " + first + "\n" + steps + "screenshot " + later + "\n");
    ASSERT_EQ(a.status, 0) << a.err;
    // The first run answered the consent popup and could have saved the answer. The second has to
    // meet the popup again, because its script clicks the same button.
    fs::remove_all(dir / "data");
    auto b = Run("--headless --quiet --display 540x960 --script -",
                 "wait 1\n" + steps + "screenshot " + alone + "\n");
    ASSERT_EQ(b.status, 0) << b.err;
    // If nothing changed between the two shots, a stale copy of the first would pass the
    // comparison below.
    EXPECT_NE(Slurp(first), Slurp(later));
    EXPECT_EQ(Slurp(later), Slurp(alone));
}

// The sample script the README shows runs as it says it does.
TEST_F(ProcessFixture, TheSampleScriptPlaysTheFirstLevelToItsEnd) {
    const std::string source = TW_SOURCE_DIR;
    const std::string shot = (dir / "solved.png").string();
    auto r = Run("--headless --quiet --level '" + source + "/assets/levels/warm_up/001.txt' --script '" +
                 source + "/docs/examples/play-level.txt' --screenshot '" + shot + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = Dumps(r.out);
    // The script dumps three times: after a line was drawn and undone, when the level is solved,
    // and after it was started again. Changing the sample script means changing these checks with
    // it.
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["board"]["moves"], 0) << "the undone line is gone";
    EXPECT_EQ(dumps[1]["board"]["complete"], true);
    EXPECT_EQ(dumps[1]["progress"]["stars"], 1);
    EXPECT_EQ(dumps[1]["popups"], nlohmann::json::array({"level_complete"}));
    EXPECT_EQ(dumps[2]["board"]["complete"], false) << "replayed";
    EXPECT_EQ(Slurp(shot).substr(1, 3), "PNG");
}

// A screenshot that cannot be written (here a full disk) fails the run with status 1, whether
// the option or the script command takes it.
TEST_F(ProcessFixture, AScreenshotOnAFullDiskFailsTheRun) {
    const std::string full = (dir / "full.png").string();
    // On Linux /dev/full opens normally but fails each write with "no space left". The link gives
    // it an ordinary file name, so the failure comes while writing and not while opening.
    fs::create_symlink("/dev/full", full);
    // Both runs receive the script on standard input, but only the second is told to read it with
    // --script -; the first takes its screenshot through the option.
    for (const std::string& args : {"--frames 1 --screenshot '" + full + "'", std::string("--script -")}) {
        auto r = Run("--headless --display 540x960 " + args, "frames 1\nscreenshot " + full + "\n");
        EXPECT_EQ(r.status, 1) << args;
        const std::string logged = "[Screenshot] Could not write " + full + ": No space left on device";
        EXPECT_NE(r.err.find(logged), std::string::npos) << r.err;
    }
}

// --frame-times writes a line per frame and paints every frame, which must leave the picture as a
// run without it paints it; a file that cannot be written fails the run as a screenshot does.
TEST_F(ProcessFixture, FrameTimesListEveryFrameWithoutChangingThePicture) {
    const std::string times = (dir / "times.txt").string();
    const std::string timed = (dir / "timed.png").string(), plain = (dir / "plain.png").string();
    const std::string script =
        "wait 1\nclick consent_non_personalized_button\nwait 1\nclick play_button\nframes 3\n";
    auto a = Run("--headless --quiet --display 540x960 --frame-times '" + times +
                     "' --script - --screenshot '" + timed + "'",
                 script);
    ASSERT_EQ(a.status, 0) << a.err;
    // As the script clicks the consent button, the second run needs a data folder without an
    // earlier answer.
    fs::remove_all(dir / "data");
    auto b = Run("--headless --quiet --display 540x960 --script - --screenshot '" + plain + "'", script);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(Slurp(timed), Slurp(plain));

    std::istringstream lines(Slurp(times));
    int number = 0, expected = 0;
    double ms = -1;
    // Each line holds a frame number and a time in milliseconds. Comparing with a counter that
    // starts at 1 catches a skipped, repeated or misordered frame.
    while (lines >> number >> ms) {
        EXPECT_EQ(number, ++expected);
        EXPECT_GE(ms, 0);
    }
    // Two waits of one second make 120 frames at 60 a second, and the clicks and the last 3 frames
    // come on top. It also fails an empty file, for which the loop above would check nothing.
    EXPECT_GT(expected, 120) << "a second of waits and the clicks' frames";

    const std::string full = (dir / "full.txt").string();
    fs::create_symlink("/dev/full", full);
    auto c = Run("--headless --frames 3 --frame-times '" + full + "'");
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("[GameRun] Could not write the frame times to " + full), std::string::npos) << c.err;
}

TEST(AppOptionsTest, ParsesEveryOptionAndRejectsBadValues) {
    using Larkspur::Tanglewire::AppOptions;
    AppOptions o;
    std::string error;
    // The list starts with the first option, without the program name that a command line puts in
    // front.
    ASSERT_TRUE(Larkspur::Tanglewire::ParseAppOptions({"--headless",
                                                       "--dt",
                                                       "0.02",
                                                       "--display",
                                                       "720x1280",
                                                       "--dpi",
                                                       "160",
                                                       "--safe-area",
                                                       "0,40,720,1200",
                                                       "--data-dir",
                                                       "d",
                                                       "--script",
                                                       "-",
                                                       "--screenshot",
                                                       "s.png",
                                                       "--frames",
                                                       "5",
                                                       "--level",
                                                       "l.txt",
                                                       "--seed",
                                                       "9",
                                                       "--ads",
                                                       "nofill",
                                                       "--date",
                                                       "2024-02-29",
                                                       "--frame-times",
                                                       "t.txt",
                                                       "--quiet"},
                                                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.frameStep, 0.02f);
    EXPECT_EQ(o.displayWidth, 720);
    EXPECT_EQ(o.displayHeight, 1280);
    // The height of 1280 leaves 40 above and 40 below the 1200 of the safe area, so this rectangle
    // is the same whichever edge y is measured from.
    EXPECT_EQ(o.safeArea, host::Rect(0, 40, 720, 1200));
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.ads, "nofill");
    EXPECT_EQ(o.levelFile, "l.txt");
    EXPECT_EQ(o.date, (Larkspur::Tanglewire::CivilDate{2024, 2, 29}));
    EXPECT_EQ(o.frameTimes, "t.txt");

    // Values are refused for their meaning as well as their form: 0x10 is a well-formed size with
    // no width, and 2025-02-29 does not exist although the same day in 2024 is accepted above. An
    // option at the end of the list without its value is refused too.
    const std::vector<std::vector<std::string>> bad = {
        {"--dt", "0"},
        {"--dt"},
        {"--display", "720"},
        {"--display", "0x10"},
        {"--safe-area", "1,2,3"},
        {"--frames", "-1"},
        {"--ads", "maybe"},
        {"--seed", "x"},
        {"--nope"},
        {"--date", "2025-02-29"},
        {"--date"},
        {"--frame-times", ""},
    };
    for (const auto& args : bad) {
        // New options for each case, so that nothing set by one can influence the next.
        AppOptions fresh;
        EXPECT_FALSE(Larkspur::Tanglewire::ParseAppOptions(args, fresh, error)) << args[0];
    }
}

}  // namespace
