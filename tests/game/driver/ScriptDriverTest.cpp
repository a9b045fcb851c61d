/*
 * Runs short scripts against a small scene in this process and checks the printed output, the
 * errors, the frame count and what the scene's components saw. Scripts measure y from the top of
 * the display while the host measures it from the bottom, so expected positions often need
 * converting. All runs in one test share the fixture's scene, so frames, clicks and scrolling
 * carry over from one to the next. The display, the log and the quit request live outside the
 * fixture, which therefore sets or releases them itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/app/AppServices.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Input.h"
#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/time/Clock.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/PointerEvents.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/RectMask.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"

namespace {

using Larkspur::Tanglewire::AppServices;
using Larkspur::Tanglewire::LogTap;
using Larkspur::Tanglewire::RunScriptText;
using Larkspur::Tanglewire::ScriptDriver;
using Outcome = ScriptDriver::Outcome;
using host::Vec2;

// Records what the pointer did to it, with the frame each event arrived after.
struct Pad : host::Component,
             host::IPointerDownHandler,
             host::IPointerUpHandler,
             host::IBeginDragHandler,
             host::IDragHandler {
    // Kinds are 'p' for a press, 'm' for a move and 'r' for a release, so that a test can compare
    // a whole gesture as one short string.
    struct Event {
        char kind;
        Vec2 position;
        uint64_t frame;
    };
    std::vector<Event> events;
    void OnPointerDown(host::PointerEventData& e) override {
        events.push_back({'p', e.position, host::Time::FrameCount()});
    }
    void OnPointerUp(host::PointerEventData& e) override {
        events.push_back({'r', e.position, host::Time::FrameCount()});
    }
    // Left empty on purpose of the record: a drag of two moves then reads "pmmr", with no extra
    // entry for its beginning.
    void OnBeginDrag(host::PointerEventData&) override {}
    void OnDrag(host::PointerEventData& e) override {
        events.push_back({'m', e.position, host::Time::FrameCount()});
    }
};

// Logs the back key and application pauses as the game would see them.
struct Watcher : host::Component {
    bool quitOnFrame5 = false;
    std::vector<bool> pauses;
    void Update() override {
        if (host::Input::BackKeyDown()) host::Log::Info("[Watcher] back");
        // The count is the scene's total, not that of the current script, so frames from an
        // earlier run in the same test are included.
        if (quitOnFrame5 && host::Time::FrameCount() == 5) host::Application::Quit();
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// A 1080 x 1920 display with a canvas at scale 1: buttons, a hidden and an inactive one, a
// scroll view of 30 rows and a text.
struct DriverFixture : ::testing::Test {
    DriverFixture() {
        host::Display::Set(1080, 1920, 320);
        // A quit request left by an earlier test would otherwise end these scripts early.
        host::Application::ClearQuitRequest();
        canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<host::Canvas>();
        watcher = canvas->AddComponent<Watcher>();
        ok = MakeButton(canvas, "Ok", {100, 1600, 300, 200});  // top-left y 120..320
        host::Node* hiddenGroup = canvas->CreateChild("faded");
        hiddenGroup->Transform().StretchToParent();
        // Buttons in this group are active but invisible, a different case from Off below, whose
        // node is inactive. A script may click neither.
        hiddenGroup->AddComponent<host::CanvasGroup>()->alpha = 0;
        MakeButton(hiddenGroup, "Hidden", {600, 1600, 300, 200});
        MakeButton(canvas, "Off", {600, 1600, 300, 200})->GetNode().SetActive(false);

        host::Node* view = canvas->CreateChild("List");
        // The list fills the lower part of the display, from y 920 to 1920 as a script counts it,
        // clear of the buttons above.
        view->Transform().Place({0, 0}, {0, 0}, {0, 0}, {1080, 1000});
        view->AddComponent<host::Image>();
        view->AddComponent<host::RectMask>();
        scroll = view->AddComponent<host::ScrollRect>();
        content = view->CreateChild("Content");
        // The content hangs from the top edge of the view and takes its width from it, while its
        // height comes from the rows through the fitter. Scrolling down therefore shows as a
        // growing anchoredPosition.y.
        content->Transform().anchorMin = {0, 1};
        content->Transform().anchorMax = {1, 1};
        content->Transform().pivot = {0.5f, 1};
        content->Transform().sizeDelta = {0, 0};
        content->AddComponent<host::VerticalLayoutGroup>();
        content->AddComponent<host::ContentSizeFitter>()->verticalFit =
            host::ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = &content->Transform();
        for (int i = 0; i < 30; ++i) MakeButton(content, "Row", {0, 0, 1080, 150});
        // Lays the rows out now, so that the list has its full height before a script runs its
        // first frame.
        host::LayoutRebuilder::ForceRebuildLayoutImmediate(content->Transform());

        host::Node* label = canvas->CreateChild("Label");
        // A node with text but no button, for the case where a script tries to click it.
        label->AddComponent<host::Text>()->text = "Hello";
    }

    // The rectangle is measured from the parent's bottom left corner, y upwards. Each click logs a
    // line with the button's name, and Clicks counts those lines, so the two texts have to stay
    // the same.
    host::Button* MakeButton(host::Node* parent, const char* name, host::Rect rect) {
        host::Node* n = parent->CreateChild(name);
        n->Transform().Place({0, 0}, {0, 0}, rect.Min(), rect.Size());
        n->AddComponent<host::Image>();
        auto* b = n->AddComponent<host::Button>();
        std::string line = std::string("[Test] ") + name + " clicked";
        // The text is captured by value because the handler runs long after this function has
        // returned.
        b->onClick.Add([line] { host::Log::Info(line); });
        return b;
    }

    Larkspur::Tanglewire::ScriptRun Run(std::string_view script) {
        return RunScriptText(script, scene, services, log);
    }

    // The ordered JSON type keeps keys as they were printed; the plain one would sort them and
    // hide a change in the order of the sections.
    std::vector<nlohmann::ordered_json> Dumps(const std::string& out) {
        std::vector<nlohmann::ordered_json> dumps;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) dumps.push_back(nlohmann::ordered_json::parse(line));
        return dumps;
    }

    // Counts from the start of the test, not from the last run, and adds up all buttons of that
    // name, such as the 30 rows.
    size_t Clicks(const std::string& name) const {
        size_t n = 0;
        for (auto& l : lines) n += l == "[Test] " + name + " clicked";
        return n;
    }

    host::Scene scene;
    // The driver's dumps take their log from here and report each line once, whereas the list of
    // lines further down keeps everything for the whole test.
    LogTap log;
    AppServices services;
    host::Node* canvas;
    Watcher* watcher;
    host::Button* ok;
    host::ScrollRect* scroll;
    host::Node* content;
    std::vector<std::string> lines;
    // Runs before the constructor's body and after the list it fills has been created, so it has
    // to stay declared below that list.
    int sub = host::Log::Subscribe(
        [this](host::LogLevel, const std::string& t, const std::string&) { lines.push_back(t); });
    // The subscription holds a pointer to this fixture, so it has to end before the fixture does.
    ~DriverFixture() override { host::Log::Unsubscribe(sub); }
};

TEST_F(DriverFixture, DumpsOneJsonLineWithSectionsInOrderAndTheLogSinceTheLastDump) {
    // Each service returns JSON as text, which the driver places in its dump. The board's text is
    // deliberately invalid and the ads section has no function at all; both have to come out as
    // null without spoiling the line.
    services.screen = [] { return std::string("\"main\""); };
    services.backStack = [] { return std::string("[\"main\",\"bundles\"]"); };
    services.board = [] { return std::string("not json"); };
    services.AddDumpSection("sound", [] { return std::string("{\"music\":true}"); });
    services.AddDumpSection("ads", {});
    host::Log::Warning("before the first dump");
    auto run = Run("dump\n# a comment\n\nframes 3\ndump\n");
    // Logged after the script has ended, so it belongs to the next dump, which is the one a second
    // run makes below.
    host::Log::Exception("late", "stack");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 2u);

    std::vector<std::string> keys;
    // The built-in sections come first, followed by the added ones in the order they were added.
    for (auto& [k, v] : dumps[0].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "drawn_frames", "screen", "back_stack",
                                              "popups", "board", "progress", "log", "sound", "ads"}));
    EXPECT_EQ(dumps[0]["frame"], 0);
    EXPECT_EQ(dumps[0]["screen"], "main");
    EXPECT_EQ(dumps[0]["back_stack"], nlohmann::ordered_json::parse("[\"main\",\"bundles\"]"));
    EXPECT_EQ(dumps[0]["popups"], nlohmann::ordered_json::array());
    EXPECT_TRUE(dumps[0]["board"].is_null());
    EXPECT_TRUE(dumps[0]["progress"].is_null());
    EXPECT_EQ(dumps[0]["sound"]["music"], true);
    EXPECT_TRUE(dumps[0]["ads"].is_null());
    ASSERT_GE(dumps[0]["log"].size(), 2u);
    EXPECT_EQ(dumps[0]["log"][0],
              nlohmann::ordered_json::parse(R"({"level":"warning","text":"before the first dump"})"));
    EXPECT_EQ(dumps[0]["log"][1]["text"], "[ScriptDriver] Dump section 'board' is not JSON: not json");

    EXPECT_EQ(dumps[1]["frame"], 3);
    EXPECT_NEAR(dumps[1]["time"].get<double>(), 3 / 60.0, 1e-6);
    // Only the board warning of the second dump itself: the earlier lines went out already.
    ASSERT_EQ(dumps[1]["log"].size(), 1u);

    auto after = Dumps(Run("dump\n").out);
    EXPECT_EQ(after[0]["log"][0], nlohmann::ordered_json::parse(R"({"level":"error","text":"late"})"));
}

TEST_F(DriverFixture, ClicksTapsAndPressesLandWhereTheScriptSays) {
    // Ok spans x 100 to 400 and y 120 to 320 here, so 130 and 310 lie ten pixels inside its edges
    // and 100 lies twenty above it.
    auto run = Run("click Ok\ntap 250 220\npress 250 130\nrelease 250 310\npress 250 100\nrelease 250 100\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A click, a tap and a press/release inside the button; the last pair is above it.
    EXPECT_EQ(Clicks("Ok"), 3u);
    EXPECT_EQ(host::Time::FrameCount(), 8u);  // two frames each for click and tap, one per press/release
}

TEST_F(DriverFixture, AClickNeverReachesAButtonThroughWhatCoversIt) {
    // A child of the button on its centre still takes the tap for it.
    host::Node* badge = ok->GetNode().CreateChild("Badge");
    badge->Transform().StretchToParent();
    badge->AddComponent<host::Image>();
    auto run = Run("click Ok\nrect Ok\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Clicks("Ok"), 1u);
    EXPECT_EQ(nlohmann::json::parse(run.out)["interactable"], true);

    // A sheet over the button's centre, as a popup's backdrop is, takes it instead.
    host::Node* popup = canvas->CreateChild("Popup");
    popup->Transform().StretchToParent();
    host::Node* sheet = popup->CreateChild("Sheet");
    // Measured from the bottom, Ok is centred on (250, 1700), which is also the centre of this
    // sheet. The rest of the button stays uncovered, so the test depends on the centre alone.
    sheet->Transform().Place({0, 0}, {0, 0}, {200, 1650}, {100, 100});  // over Ok's centre only
    sheet->AddComponent<host::Image>();
    auto rect = Run("rect Ok\n");
    ASSERT_EQ(rect.exitCode, 0) << rect.err;
    EXPECT_EQ(nlohmann::json::parse(rect.out)["interactable"], false);
    auto covered = Run("frames 1\nclick Ok\ndump\n");
    EXPECT_EQ(covered.exitCode, 2);
    EXPECT_EQ(covered.err, "script error: 2: 'Ok' is covered at its centre by 'Popup/Sheet'\n");
    EXPECT_EQ(covered.out, "");
    EXPECT_EQ(Clicks("Ok"), 1u);
    EXPECT_EQ(Clicks("Sheet"), 0u);
}

TEST_F(DriverFixture, DraggingTheListScrollsItWithoutClickingRows) {
    // The pointer starts on a row and travels 400 pixels up, all within the list. That turns the
    // press into a drag, so the release must not click the row.
    auto run =
        Run("press 540 1700\nmove 540 1650\nmove 540 1500\nmove 540 1300\nrelease 540 1300\nframes 30\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Clicks("Row"), 0u);
    // Moving up the screen (top-left y falling) pushes the content up.
    EXPECT_GT(content->Transform().anchoredPosition.y, 300);
    // The position is 1 at the top of the list, so anything less means it has scrolled down.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(DriverFixture, RectReportsANodeFromTheTopLeftAndResizeRefitsTheDisplay) {
    auto run = Run("rect Ok\nrect Off\nrect Hidden\nresize 540 960 0,40,540,900\nrect Ok\nwheel 270 700 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> rects;
    for (std::string line; std::getline(lines, line);) rects.push_back(nlohmann::json::parse(line));
    // Only rect prints a line; resize and wheel print nothing, which leaves four.
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0],
              nlohmann::json::parse(
                  R"({"name":"Ok","x":100,"y":120,"w":300,"h":200,"active":true,"interactable":true})"));
    EXPECT_EQ(rects[1]["active"], false);
    EXPECT_EQ(rects[1]["interactable"], false);
    EXPECT_EQ(rects[2]["active"], true);
    EXPECT_EQ(rects[2]["interactable"], false);  // faded out: nothing a player could press
    // Half the display: the canvas scale is 0.5, and the safe area is the driver's to set.
    EXPECT_EQ(rects[3],
              nlohmann::json::parse(
                  R"({"name":"Ok","x":50,"y":60,"w":150,"h":100,"active":true,"interactable":true})"));
    // The script gave the area as 40 from the top and 900 high. Seen from the bottom that is 960 -
    // 40 - 900 = 20.
    EXPECT_EQ(host::Display::SafeArea(), (host::Rect{0, 20, 540, 900}));
    // The pointer is over the list, and a wheel step of 1 moves the content by the sensitivity
    // once.
    EXPECT_NEAR(content->Transform().anchoredPosition.y, scroll->scrollSensitivity, 0.01);
}

TEST_F(DriverFixture, BoardCellsResolveThroughTheBoardLayout) {
    host::Node* padNode = scene.CreateNode("pad");
    padNode->Transform().StretchToParent();
    padNode->AddComponent<host::Image>();
    Pad* pad = padNode->AddComponent<Pad>();
    // Stands in for a board of 5 x 5 cells, 100 apart, in host coordinates: rows go down, so cell
    // 1,1 is at (200, 1400). Cells outside it have no position.
    services.cellCenter = [](int r, int c) -> std::optional<Vec2> {
        if (r < 0 || c < 0 || r > 4 || c > 4) return std::nullopt;
        return Vec2{100.0f + 100 * static_cast<float>(c), 1500.0f - 100 * static_cast<float>(r)};
    };
    auto run = Run("draw 0,0 0,1 1,1\npress-cell 2 2 1\nmove-cell 2 4 1\nrelease-cell 2 4 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string kinds;
    for (auto& e : pad->events) kinds += e.kind;
    // A draw presses on the first cell, moves to each later one and releases on the last, hence
    // "pmmr" for three cells. The three separate commands add "pmr".
    EXPECT_EQ(kinds, "pmmrpmr");
    EXPECT_EQ(pad->events[0].position, Vec2(100, 1500));
    EXPECT_EQ(pad->events[2].position, Vec2(200, 1400));
    EXPECT_EQ(pad->events[3].position, Vec2(200, 1400));
    // One frame after every pointer event.
    EXPECT_EQ(pad->events[1].frame, 1u);
    EXPECT_EQ(pad->events[3].frame, 3u);
    EXPECT_EQ(pad->events[5].position, Vec2(500, 1300));

    pad->events.clear();
    // The first cell exists, so a press before the whole path was checked would show up in the
    // events.
    auto bad = Run("draw 0,0 9,9\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, "script error: 1: no board cell 9,9\n");
    EXPECT_TRUE(pad->events.empty());  // a path with a bad cell draws nothing
}

TEST_F(DriverFixture, WaitRunsWholeFramesUntilTheTimeHasPassed) {
    struct Case {
        const char* script;
        uint64_t frames;
    };
    // At 60 frames a second 0.1 seconds are exactly 6 frames and must not round up to 7, while
    // 0.105 seconds are 6.3 and do. A wait of 0 runs no frame, and one after other frames counts
    // from where it starts.
    const Case cases[] = {
        {"wait 0.1\n", 6}, {"wait 0.105\n", 7}, {"wait 0\n", 0}, {"frames 2\nwait 1\n", 62}};
    for (const Case& c : cases) {
        host::Scene fresh;  // restarts game time
        LogTap tap;
        auto run = RunScriptText(c.script, fresh, services, tap);
        EXPECT_EQ(run.exitCode, 0) << c.script;
        EXPECT_EQ(host::Time::FrameCount(), c.frames) << c.script;
    }
}

TEST_F(DriverFixture, BackKeyPauseResumeAndQuit) {
    auto run = Run("key back\npause\nresume\nquit\nframes 10\ndump\n");
    EXPECT_EQ(run.outcome, Outcome::Quit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");  // nothing after quit runs
    // The back key takes the one frame; pausing, resuming and quitting take none, and the 10
    // frames after the quit never run.
    EXPECT_EQ(host::Time::FrameCount(), 1u);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "[Watcher] back") != lines.end());
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));

    // The game asking to quit ends the script after that frame.
    watcher->quitOnFrame5 = true;
    // Frame 1 has already passed, so the game asks to quit after four more frames.
    auto quitting = Run("frames 100\ndump\n");
    EXPECT_EQ(quitting.outcome, Outcome::Quit);
    EXPECT_EQ(host::Time::FrameCount(), 5u);
    host::Application::ClearQuitRequest();
}

TEST_F(DriverFixture, BadLinesStopTheScriptWithTheirLineNumber) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Covers lines that cannot be parsed, such as a missing or surplus argument, and lines that
    // are well formed but cannot be carried out. For example, press-cell 1 2 fails because no
    // service locates cells, and the last safe area fails because 10 + 100 goes past the height of
    // 100.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"frames many", "frames expects a frame count N >= 0"},
        {"frames -1", "frames expects a frame count N >= 0"},
        {"wait soon", "wait expects SECONDS >= 0"},
        {"wait 1e300", "wait expects SECONDS >= 0"},  // more frames than a frame count holds
        {"wait 1e400", "wait expects SECONDS >= 0"},
        {"wait nan", "wait expects SECONDS >= 0"},
        {"wait inf", "wait expects SECONDS >= 0"},
        {"wait -0.5", "wait expects SECONDS >= 0"},
        {"press 10", "press expects X Y [ID]"},
        {"move 1 2 3 4", "move expects X Y [ID]"},
        {"tap 1 y", "tap expects X Y"},
        {"press-cell 1 2", "no board to find cell 1,2 on"},
        {"draw", "draw expects cells R,C R,C ..."},
        {"draw 12", "bad cell '12', expected R,C"},
        {"click", "click expects a node NAME"},
        {"click Hidden", "no active button named 'Hidden'"},
        {"click Off", "no active button named 'Off'"},
        {"click Label", "no active button named 'Label'"},
        {"key home", "key expects 'back'"},
        {"dump now", "dump expects no arguments"},
        {"rect", "rect expects a node NAME"},
        {"rect Nobody", "no node named 'Nobody'"},
        {"wheel 1 2", "wheel expects X Y DY"},
        {"resize 0 100", "resize expects W H [SAFE_X,SAFE_Y,SAFE_W,SAFE_H]"},
        {"resize 100 100 0,0,50", "bad safe area '0,0,50', expected X,Y,W,H"},
        {"resize 100 100 0,10,100,100", "safe area '0,10,100,100' lies outside 100x100"},
    };
    for (const Case& c : cases) {
        std::string script = std::string("frames 1\n\n") + c.line + "\nframes 5\n";
        auto run = Run(script);
        EXPECT_EQ(run.outcome, Outcome::Error) << c.line;
        EXPECT_EQ(run.exitCode, 2) << c.line;
        EXPECT_EQ(run.err, std::string("script error: 3: ") + c.reason + "\n") << c.line;
    }
    EXPECT_EQ(Clicks("Hidden") + Clicks("Off"), 0u);
}

TEST_F(DriverFixture, ScreenshotsThatCannotBeTakenFailTheRunButNotTheScript) {
    std::ostringstream out, err;
    host::PointerRouter router(scene);
    // Built by hand rather than through Run, because the test has to set the driver's screenshot
    // callback before the script starts.
    ScriptDriver driver(scene, router, services, log, 1 / 60.0f, out, err);
    std::vector<std::string> shots;
    driver.screenshot = [&](const std::string& path) {
        shots.push_back(path);
        // Returning false reports that the screenshot could not be written.
        return path != "bad.png";
    };
    std::istringstream script("screenshot a.png\nscreenshot bad.png\nframes 1\n");
    Outcome outcome = driver.Run(script);
    EXPECT_EQ(outcome, Outcome::Finished);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "bad.png"}));
    // The outcome alone says the script finished; the failed screenshot is remembered separately
    // and turns the exit code into 1, distinct from the 2 of a script error.
    EXPECT_EQ(Larkspur::Tanglewire::ExitCodeFor(outcome, driver.ScreenshotFailed()), 1);
}

}  // namespace
