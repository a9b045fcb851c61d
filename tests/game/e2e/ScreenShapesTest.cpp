// Screen shapes and the controls a player touches, through the binary: the settings switches, the
// wheel, resizing, the back key under a full-screen ad and the buttons' click sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/e2e/GameSession.h"

namespace {

using e2e::GameSession;
using nlohmann::json;

// Consent given, so no popup waits on the location check.
struct ShapesFixture : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so each test starts with its own session and
    // the save written below.
    GameSession session;
    ShapesFixture() {
        // An ofstream creates the file but not its folder, so the folder has to come first. The
        // temporary stream closes at the end of its statement, which puts the whole save on disk
        // before any run starts.
        std::filesystem::create_directories(session.DataDir());
        std::ofstream(session.DataDir() / "save.json") << R"({"mobile_ads_manager":{"consent_status":1}})";
    }
};

// Finds the nth rect line with this name, counting from zero. The result points into run.dumps, so
// the run must outlive it and must not be reassigned while it is in use. A missing line fails the
// test and gives a null value instead of a dangling reference.
const json& RectOf(const e2e::GameRun& run, const std::string& name, size_t nth = 0) {
    static const json none;
    // The count goes down only on lines whose name matches, because && stops before it otherwise.
    // With nth = 1 the first match compares 1 with 0 and leaves 0, and the second match is
    // returned.
    for (const json& line : run.dumps)
        if (line.contains("name") && line["name"] == name && nth-- == 0) return line;
    ADD_FAILURE() << "no rect line for " << name;
    return none;
}

bool Playing(const json& dump, const std::string& clip) {
    const json& playing = dump["sound"]["playing"];
    return std::find(playing.begin(), playing.end(), clip) != playing.end();
}

TEST_F(ShapesFixture, ATapOnAKnobChangesNothingAndATapOppositeItSwitchesAndIsSaved) {
    const std::string open = "wait 1\nclick settings_button\nwait 1\n";
    auto where = session.Run(open +
                             "rect music_toggle_knob\nrect music_toggle_switch\nrect effects_toggle_knob\n"
                             "rect effects_toggle_switch\n");
    ASSERT_EQ(where.status, 0) << where.err;
    for (const char* name : {"music_toggle", "effects_toggle"}) {
        SCOPED_TRACE(name);
        const json& knob = RectOf(where, std::string(name) + "_knob");
        const json& track = RectOf(where, std::string(name) + "_switch");
        EXPECT_TRUE(knob["active"]);
        // The knob starts on the "on" end; off, it sits mirrored about the track's centre.
        const double trackCentre = track["x"].get<double>() + track["w"].get<double>() / 2;
        const double knobCentre = knob["x"].get<double>() + knob["w"].get<double>() / 2;
        ASSERT_GT(knobCentre, trackCentre);
        const std::string y = std::to_string(knob["y"].get<double>() + knob["h"].get<double>() / 2);
        const std::string onEnd = "tap " + std::to_string(knobCentre) + " " + y + "\nwait 0.5\n";
        const std::string offEnd =
            "tap " + std::to_string(2 * trackCentre - knobCentre) + " " + y + "\nwait 0.5\n";
        const std::string key = std::string(name) == "music_toggle" ? "music_on" : "effects_on";
        const std::string saved = std::string(name) == "music_toggle" ? "is_music_on" : "is_sound_effects_on";

        // On: a tap on the knob (the "on" end) stays on; a tap on the "off" end switches.
        auto run = session.Run(open + onEnd + "dump\n" + offEnd + "dump\nkey back\nwait 1\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.dumps.at(0)["sound"][key], true);
        EXPECT_EQ(run.dumps.at(1)["sound"][key], false);
        EXPECT_EQ(session.SaveFile()["sound_manager"][saved], false);

        run = session.Run(open + offEnd + "dump\n" + onEnd + "dump\nkey back\nwait 1\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.dumps.at(0)["sound"][key], false);
        EXPECT_EQ(run.dumps.at(1)["sound"][key], true);
        EXPECT_EQ(session.SaveFile()["sound_manager"][saved], true);
    }
}

TEST_F(ShapesFixture, AWheelStepScrollsTheLevelListAsFarAsADragOfTheSameDistance) {
    // At 1080 x 1920 the canvas scale is 1: a notch of 160 content units is 160 pixels.
    const std::string open = "wait 1\nclick play_button\nwait 1\nclick pack_warm_up\nwait 1\n";
    auto wheel = session.Run(open +
                             "rect level_list_content\nwheel 540 1200 1\nrect level_list_content\n"
                             "wheel 540 1200 -3\nrect level_list_content\n");
    ASSERT_EQ(wheel.status, 0) << wheel.err;
    // Three rect lines carry the same name, so they are told apart by their order: before the
    // wheel, after one notch, and after three notches back.
    const double start = RectOf(wheel, "level_list_content")["y"];
    const double wheeled = RectOf(wheel, "level_list_content", 1)["y"];
    // Positions are measured from the top, so content that moves up has a smaller y and the
    // difference is positive.
    EXPECT_NEAR(start - wheeled, 160, 0.5);  // later rows come into view: the content moves up
    // Three notches back would be 480 pixels, but only 160 were scrolled, so the list has to end
    // where it began and not 320 pixels below.
    EXPECT_NEAR(RectOf(wheel, "level_list_content", 2)["y"].get<double>(), start, 0.5)
        << "the wheel stops at the top, as a drag does";

    // The drag begins past the threshold; from there it moves 160 pixels up.
    auto drag = session.Run(open +
                            "press 540 1400\nmove 540 1380\nmove 540 1220\nrect level_list_content\n"
                            "release 540 1220\n");
    ASSERT_EQ(drag.status, 0) << drag.err;
    // The rect is read while the finger is still down, so whatever the list does after the release
    // cannot change the distance. From 1380 to 1220 is 160 pixels, the same as one notch.
    EXPECT_NEAR(RectOf(drag, "level_list_content")["y"].get<double>(), wheeled, 0.5);
}

TEST_F(ShapesFixture, ATapOnALockedLevelDoesNothingAtAllWhileAnOpenOneClicks) {
    // A short frame step: the click is a few hundredths of a second long.
    auto run = session.Run(
        "wait 1\nclick play_button\nwait 1\nclick pack_warm_up\nwait 1\nrect level_2\n"
        "click level_2\ndump\nframes 3\nrect level_2\nwait 1\nclick level_1\ndump\n",
        "--dt 0.01");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<json> states;
    for (const json& line : run.dumps)
        if (line.contains("screen")) states.push_back(line);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["screen"], "pack_levels");
    EXPECT_EQ(states[0]["popups"], json::array());
    EXPECT_FALSE(Playing(states[0], "button-click")) << states[0]["sound"];
    EXPECT_EQ(RectOf(run, "level_2", 1)["x"], RectOf(run, "level_2")["x"]) << "the row stays still";
    EXPECT_TRUE(Playing(states[1], "button-click")) << states[1]["sound"];
    EXPECT_EQ(states[1]["screen"], "game");
}

TEST_F(ShapesFixture, AfterAResizeTheNeighbouringBundlePageStaysOutOfSightAndOfTheWay) {
    // The second bundle's page slid away to the right; a wider window must not bring it back.
    auto run = session.Run(
        "wait 1\nclick play_button\nwait 1\nclick right_bundle_button\nwait 1\n"
        "click left_bundle_button\nwait 1\nresize 900 600\nwait 0.5\nrect pack_open_fields\n"
        "rect pack_warm_up\nrect pack_easy_going\ntap 450 295\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(RectOf(run, "pack_open_fields")["active"]);
    const json& warmUp = RectOf(run, "pack_warm_up");
    const json& easyGoing = RectOf(run, "pack_easy_going");
    // The cards stack without overlapping, and the tap lands on the first one's centre.
    EXPECT_LE(warmUp["y"].get<double>() + warmUp["h"].get<double>(), easyGoing["y"].get<double>());
    EXPECT_NEAR(warmUp["x"].get<double>() + warmUp["w"].get<double>() / 2, 450, 1);
    ASSERT_LE(warmUp["y"].get<double>(), 295);
    ASSERT_GE(warmUp["y"].get<double>() + warmUp["h"].get<double>(), 295);
    const json& dump = run.dumps.back();
    EXPECT_EQ(dump["screen"], "pack_levels");
    EXPECT_EQ(dump["list"]["pack"], "warm_up");
    EXPECT_EQ(dump["popups"], json::array());
}

// The safe area is kept as text because it is pasted into the script's resize command and also
// parsed by the test. It reads x, y, width, height: "0,132,1170,2298" in a window 2532 high ends
// at 2430 and leaves 102 pixels free at the bottom.
struct Shape {
    const char* name;
    int width, height;
    const char* safeArea;  // from the top left
};

TEST_F(ShapesFixture, AfterAResizeEveryButtonLiesInsideTheSafeAreaAndTakesClicks) {
    const Shape shapes[] = {{"phone with a cut-out", 1170, 2532, "0,132,1170,2298"},
                            {"tablet", 1536, 2048, "0,0,1536,2048"},
                            {"landscape tablet", 2048, 1536, "0,0,2048,1536"},
                            {"landscape display", 1920, 1080, "0,0,1920,1080"},
                            {"small window", 900, 600, "0,0,900,600"}};
    const char* mainButtons[] = {"play_button", "settings_button"};
    const char* gameButtons[] = {"prev_level_button", "hint_button",       "undo_button",
                                 "reset_button",      "next_level_button", "back_button"};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The window is resized on the main screen, and the later screens are opened after it, so
        // each shape goes through the whole way to a level.
        std::string script = "wait 1\nresize " + std::to_string(shape.width) + " " +
                             std::to_string(shape.height) + " " + shape.safeArea + "\nwait 0.5\n";
        // Each button is measured while its own screen is open, so the rect commands have to stand
        // before the click that leaves that screen.
        for (const char* b : mainButtons) script += std::string("rect ") + b + "\n";
        script +=
            "click play_button\nwait 1\nrect pack_warm_up\nclick pack_warm_up\nwait 1\nrect level_1\n"
            "click level_1\nwait 1\n";
        for (const char* b : gameButtons) script += std::string("rect ") + b + "\n";
        script += "dump\nclick back_button\nwait 1\ndump\n";
        auto run = session.Run(script);
        ASSERT_EQ(run.status, 0) << run.err;

        int sx = 0, sy = 0, sw = 0, sh = 0;
        ASSERT_EQ(std::sscanf(shape.safeArea, "%d,%d,%d,%d", &sx, &sy, &sw, &sh), 4);
        for (const json& r : run.dumps) {
            // Rect lines and full dumps arrive in one list; only rect lines have a "name".
            if (!r.contains("name")) continue;
            SCOPED_TRACE(r.dump());
            // The first level has no previous level, an unplayed one no next level or undo.
            const std::string name = r["name"];
            // These three may be disabled here, but their positions are still checked below.
            if (name != "prev_level_button" && name != "next_level_button" && name != "undo_button") {
                EXPECT_TRUE(r["interactable"]);
            }
            // Half a pixel is allowed for rounding on each side. On the phone shape a button may
            // start at 131.5 at the highest and end at 2430.5 at the lowest.
            EXPECT_GE(r["x"].get<double>(), sx - 0.5);
            EXPECT_GE(r["y"].get<double>(), sy - 0.5);
            EXPECT_LE(r["x"].get<double>() + r["w"].get<double>(), sx + sw + 0.5);
            EXPECT_LE(r["y"].get<double>() + r["h"].get<double>(), sy + sh + 0.5);
        }
        std::vector<json> dumps;
        for (const json& d : run.dumps)
            if (!d.contains("name")) dumps.push_back(d);
        // One dump is taken in the level and one after the back button, so the size is checked
        // before either is read.
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_EQ(dumps[0]["screen"], "game");  // every click on the way landed
        EXPECT_EQ(dumps[1]["screen"], "pack_levels");
    }
}

double CentreX(const json& r) {
    return r["x"].get<double>() + r["w"].get<double>() / 2;
}
double CentreY(const json& r) {
    return r["y"].get<double>() + r["h"].get<double>() / 2;
}

// A phone turned sideways and back, on the home screen and over the level complete popup: sideways
// the title stands left of the buttons and the popup's actions right of its score, every control
// inside the display at a finger's size; upright again each is where it was.
TEST_F(ShapesFixture, TurningThePhoneLaysOutTheHomeScreenAndAPopupAgainBothWays) {
    const std::string sideways = "resize 2532 1170\nwait 0.5\n", upright = "resize 1080 1920\nwait 0.5\n";
    const std::string home = "rect subtitle\nrect play_button\nrect settings_button\n";
    const std::string complete = "rect moves\nrect next_level\nrect replay\n";
    auto run = session.Run("wait 1\n" + home + sideways + home + upright + home +
                               e2e::OpenLevel("warm_up", 1) + sideways + e2e::SolveLevel("warm_up", 1) +
                               "wait 1.5\n" + complete + upright + complete,
                           "--dpi 480");
    ASSERT_EQ(run.status, 0) << run.err;
    constexpr double kFinger = 44 * 480 / 160.0;
    for (const char* name : {"subtitle", "play_button", "settings_button"})
        EXPECT_EQ(RectOf(run, name, 0), RectOf(run, name, 2)) << name << " is back where it was";

    const json& subtitle = RectOf(run, "subtitle", 1);
    for (const char* name : {"play_button", "settings_button"}) {
        const json& r = RectOf(run, name, 1);
        SCOPED_TRACE(r.dump());
        EXPECT_GT(CentreX(r), 2532 / 2.0);
        EXPECT_GE(r["h"].get<double>(), kFinger - 0.5);
        EXPECT_LE(r["y"].get<double>() + r["h"].get<double>(), 1170.5);
    }
    EXPECT_LT(CentreX(subtitle), 2532 / 2.0);

    const json& moves = RectOf(run, "moves", 0);
    for (const char* name : {"next_level", "replay"}) {
        const json& r = RectOf(run, name, 0);
        SCOPED_TRACE(r.dump());
        EXPECT_TRUE(r["interactable"]);
        EXPECT_GT(r["x"].get<double>(), moves["x"].get<double>() + moves["w"].get<double>());
        EXPECT_GE(r["y"].get<double>(), 0);
        EXPECT_LE(r["y"].get<double>() + r["h"].get<double>(), 1170.5);
        EXPECT_GE(r["h"].get<double>(), kFinger - 0.5);
    }
    // Upright the actions stand under the score again, in one column.
    const json& movesUpright = RectOf(run, "moves", 1);
    for (const char* name : {"next_level", "replay"}) {
        const json& r = RectOf(run, name, 1);
        SCOPED_TRACE(r.dump());
        EXPECT_TRUE(r["interactable"]);
        EXPECT_GT(CentreY(r), CentreY(movesUpright));
        EXPECT_LE(r["y"].get<double>() + r["h"].get<double>(), 1920.5);
    }
    EXPECT_NEAR(CentreX(RectOf(run, "next_level", 1)), CentreX(movesUpright), 1);
}

TEST_F(ShapesFixture, TheBackKeyUnderAFullScreenAdNeverNavigates) {
    const std::string open =
        "wait 1\nclick play_button\nwait 1\nclick pack_warm_up\nwait 1\nclick level_1\nwait 2\n";
    // A rewarded ad cannot be closed before it rewards; afterwards back closes it, and only it.
    auto run = session.Run(open +
                           "dump\nclick reward_ad_button\nwait 0.5\nkey back\nwait 0.5\ndump\nwait 4\n"
                           "key back\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    const json& before = run.dumps[0];
    for (const json& d : {run.dumps[1], run.dumps[2]}) {
        EXPECT_EQ(d["screen"], before["screen"]);
        // The stack is compared as well as the screen, since a back press could change the history
        // without changing the screen on top.
        EXPECT_EQ(d["back_stack"], before["back_stack"]);
    }
    // The first back press comes half a second after the ad was opened, too early to close it, so
    // the ad is still up.
    EXPECT_EQ(run.dumps[1]["ads"]["reward"], "Shown");
    EXPECT_NE(run.dumps[2]["ads"]["reward"], "Shown") << "back closed the rewarded ad once it could";
    // Closing the ad after the reward brings up this popup. It must still be there at the end: the
    // same back press may not close it too.
    EXPECT_EQ(run.dumps[2]["popups"], json::array({"reward_ad_granted"}));
}

TEST_F(ShapesFixture, ButtonsClickAudiblyOnlyWithEffectsOn) {
    // A short frame step: the click is a few hundredths of a second long.
    auto run = session.Run(
        "wait 1\nclick settings_button\ndump\nclick effects_toggle\nwait 1\n"
        "click settings_close_button\ndump\n",
        "--dt 0.01");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    // There is no wait between the click and the dump, as the sound would be over by then.
    EXPECT_TRUE(Playing(run.dumps[0], "button-click")) << run.dumps[0]["sound"];
    EXPECT_EQ(run.dumps[1]["sound"]["effects_on"], false);
    // The one-second wait after the toggle lets earlier clicks fade out, so a clip found here
    // could only come from the close button.
    EXPECT_FALSE(Playing(run.dumps[1], "button-click")) << run.dumps[1]["sound"];
}

}  // namespace
