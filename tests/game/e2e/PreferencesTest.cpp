// The Preferences panel through the real game: each switch kept across a start, the device's
// reduced motion as the first choice, the vibrator's buzzes, and motion turned into fades.
#include <gtest/gtest.h>

#include "game/e2e/GameSession.h"

namespace {

using e2e::Field;
using e2e::GameSession;
using nlohmann::json;

// Feeds command scripts to the game through GameSession::Run and judges each run by its exit
// status, its log texts and the JSON entries that dump and rect add to run.dumps in script order.
// Runs of one session share a data folder, so what an earlier run saved is the starting point of
// the next and their order matters. The two fragments below go into the panel by way of the
// settings popup and back out of both, so kClosePanel only works after kOpenPanel.
const std::string kOpenPanel = "click settings_button\nwait 1\nclick preferences_button\nwait 1\n";
const std::string kClosePanel =
    "click preferences_close_button\nwait 1\nclick settings_close_button\nwait 1\n";

// Matches whole texts only: a log line with anything before or after the wanted words is not
// counted.
int Count(const e2e::GameRun& run, const std::string& text) {
    int n = 0;
    for (const std::string& line : run.LogTexts()) n += line == text ? 1 : 0;
    return n;
}

TEST(Preferences, EachSwitchIsSavedAndReadBackAtTheNextStart) {
    struct Case {
        std::string toggle, field;
        json before, after;
    };
    // Each "after" differs from its "before", so a switch that was lost and fell back to its
    // default cannot pass.
    const Case cases[] = {{"theme_toggle", "theme", "dark", "light"},
                          {"reduce_motion_toggle", "reduce_motion", false, true},
                          {"large_text_toggle", "large_text", false, true},
                          {"vibration_toggle", "vibration", true, false}};
    GameSession session;
    std::string flips;
    for (const Case& c : cases) flips += "click " + c.toggle + "\n";
    // The dump stands before the flips, so it holds the defaults of a new data folder. The
    // vibrator option is needed because without it the click on vibration_toggle ends the run with
    // status 2.
    auto first = session.Run(e2e::AcceptConsent() + "dump\n" + kOpenPanel + flips + kClosePanel + "quit\n",
                             "--vibrator on");
    ASSERT_EQ(first.status, 0) << first.err;
    auto second = session.Run("wait 1\ndump\n", "--vibrator on");
    ASSERT_EQ(second.status, 0) << second.err;
    const json record = session.SaveFile()["preferences"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        EXPECT_EQ(Field(first.dumps.at(0), "/preferences/" + c.field), c.before);
        EXPECT_EQ(Field(second.dumps.at(0), "/preferences/" + c.field), c.after);
        EXPECT_EQ(record[c.field], c.after);
    }
    EXPECT_EQ(Field(second.dumps.at(0), "/preferences/symbols"), false) << "the older keys stay as they were";
}

TEST(Preferences, ADeviceAskingForReducedMotionStartsWithoutMotionOrVibrationAndNoVibratorNoSwitch) {
    GameSession reduced;
    // The script never opens the panel, so both values below come from the device alone.
    auto run = reduced.Run(e2e::AcceptConsent() + "dump\n", "--vibrator reduced");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Field(run.dumps.at(0), "/preferences/reduce_motion"), true);
    EXPECT_EQ(Field(run.dumps.at(0), "/preferences/vibration"), false);

    GameSession plain;
    auto none = plain.Run(e2e::AcceptConsent() + kOpenPanel + "click vibration_toggle\n");
    EXPECT_EQ(none.status, 2) << "a device without a vibrator has no Vibration switch";
    // The name in the error ties the failure to this click and not to one that opens the panel.
    EXPECT_NE(none.err.find("vibration_toggle"), std::string::npos) << none.err;
}

TEST(Preferences, AJoinedPairAndASolvedLevelBuzzWhileVibrationIsOn) {
    const std::string pair = "[Haptics] Vibrate: 20 ms", solved = "[Haptics] Vibrate: 60 ms";
    GameSession session;
    // A buzz for each pair of the level, and one for the level.
    auto on = session.Run(e2e::AcceptConsent() + e2e::OpenLevel("warm_up", 1) +
                              e2e::SolveLevel("warm_up", 1) + "wait 1\ndump\n",
                          "--vibrator on");
    ASSERT_EQ(on.status, 0) << on.err;
    const json lines = Field(on.dumps.at(0), "/board/lines");
    // A null json has size 0, so without this check a missing board would let zero buzzes pass.
    ASSERT_TRUE(lines.is_array());
    EXPECT_EQ(Count(on, pair), static_cast<int>(lines.size()));
    EXPECT_EQ(Count(on, solved), 1);

    // The same session goes on: consent is already given, the first run's solved level has
    // unlocked level 2, and vibration is still on, so one click turns it off.
    auto off =
        session.Run("wait 1\n" + kOpenPanel + "click vibration_toggle\n" + kClosePanel +
                        e2e::OpenLevel("warm_up", 2) + e2e::SolveLevel("warm_up", 2) + "wait 1\ndump\n",
                    "--vibrator on");
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(Count(off, pair) + Count(off, solved), 0);
}

TEST(Preferences, ReducedMotionTurnsTheSwipeAndThePopupZoomIntoFades) {
    // Mid-way through each animation: the bundle screen's button off its place while it swipes
    // in, the settings close button smaller than it ends while the panel zooms in.
    const std::string probe =
        "click play_button\nframes 2\nrect left_bundle_button\nwait 1\nrect left_bundle_button\n"
        "click back_button\nwait 1\nclick settings_button\nframes 2\n"
        "rect settings_close_button\nwait 1\nrect settings_close_button\n";
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        // A new session for each pass, because the consent question comes only until it is
        // answered.
        GameSession session;
        const std::string choose =
            reduced ? kOpenPanel + "click reduce_motion_toggle\n" + kClosePanel : std::string();
        auto run = session.Run(e2e::AcceptConsent() + choose + probe);
        ASSERT_EQ(run.status, 0) << run.err;
        // Entries 0 and 1 are the bundle button early in the swipe and at rest, 2 and 3 the close
        // button early in the zoom and at rest. The optional toggle part adds no entry, so these
        // indexes hold in both passes.
        ASSERT_EQ(run.dumps.size(), 4u);
        const bool slid = run.dumps[0]["x"] != run.dumps[1]["x"];
        const bool zoomed = run.dumps[2]["w"] != run.dumps[3]["w"];
        // With reduced motion the place and the width must already be final after two frames,
        // since a fade changes neither.
        EXPECT_EQ(slid, !reduced);
        EXPECT_EQ(zoomed, !reduced);
    }
}

}  // namespace
