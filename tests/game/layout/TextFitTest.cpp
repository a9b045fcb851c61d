// Every text of every screen and popup, at each display shape the game is shown at, measured with
// the game's fonts: nothing wider than its box, nothing wrapping where one line was meant, no two
// texts of a popup on top of each other. The walk plays the real game scene in-process, from a
// first start and from a save well along, so the states a player reaches late are seen too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "board/GameGrid.h"
#include "framework/navigation/Screen.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/Popup.h"
#include "framework/popups/PopupManager.h"
#include "framework/text/Strings.h"
#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "game/layout/TextFit.h"
#include "game/levelplay/LevelPlayScene.h"
#include "game/scene/GameScene.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/sdl/SdlFonts.h"
#include "host/services/Random.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Text.h"
#include "levels/LevelData.h"
#include "support/ScratchDir.h"

namespace {

using Larkspur::Tanglewire::AppOptions;
using Larkspur::Tanglewire::AppServices;
using Larkspur::Tanglewire::ScriptDriver;
using nlohmann::json;

struct Shape {
    int width, height;
    float dpi = 320;  // the hand check's points follow it
};
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}

// One walk: a language the game ships (or the pseudo-language) at one shape.
struct Walk {
    std::string language;
    Shape shape;
};
void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.language << " ";
    PrintTo(walk.shape, out);
}

// Every character is half the size wide and a line is the size high: the faults are exact.
struct MonoMeasure : host::TextMeasure {
    float Width(std::string_view s, float size, bool) const override {
        return static_cast<float>(s.size()) * size * 0.5f;
    }
    float LineHeight(float size, bool) const override { return size; }
};

// The check itself, on a few texts placed by hand at a canvas scale of 1.
TEST(TextFit, FindsTextsTooWideWrappedOrOverEachOtherAndPassesTheRest) {
    host::Display::Set(1080, 1920, 320);
    host::Scene scene;
    host::Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();
    auto popup = [&](const char* name) {
        host::Node* root = canvas->CreateChild(name);
        root->Transform().StretchToParent();
        root->AddComponent<Larkspur::Popup>();
        return root;
    };
    auto text = [](host::Node& parent, const char* name, const char* words, host::Rect box) {
        host::Node* node = parent.CreateChild(name);
        node->Transform().Place({0, 0}, {0, 0}, box.Min(), box.Size());
        auto* t = node->AddComponent<host::Text>();
        t->text = words;
        t->fontSize = 20;  // 10 px a character, 20 px a line
        return t;
    };
    host::Node* one = popup("one");
    host::Node* other = popup("other");
    text(*one, "fits", "150 / 150", {0, 1800, 100, 40});
    text(*one, "wraps", "150 / 150", {0, 1700, 80, 40});            // two lines where one was meant
    text(*one, "too_wide", "unbreakable", {10, 1600, 100, 40});     // one word, 110 px
    text(*one, "paragraph", "a b c d e f g h", {0, 1400, 30, 60});  // four lines, room for three
    text(*one, "runs_on", "a b c d e f", {0, 1300, 30, 60});        // three lines, room for three
    text(*one, "under", "first", {500, 1000, 100, 40});
    text(*one, "over", "second", {520, 1010, 100, 40});        // lies over "first"
    text(*other, "elsewhere", "third", {500, 1000, 100, 40});  // another popup's: may overlap
    text(*one, "far", "fourth", {500, 800, 100, 40});
    text(*one, "cut_off", "beyond", {1060, 1200, 100, 40});  // 60 px of ink from at least 1080
    // Too long for one line at the 24 px floor: onto the two lines its box holds, at 30 px.
    text(*one, "two_lines", "abcdefgh ijklmnop", {0, 1100, 120, 60})->fontSize = 30;
    host::Canvas::RefreshAll();

    int texts = 0;
    const std::vector<std::string> faults = layoutcheck::TextFaults(scene, MonoMeasure{}, &texts);
    EXPECT_EQ(texts, 11);
    const std::vector<std::string> expected = {
        "canvas/one/wraps \"150 / 150\": 2 lines in a box 40.0 px high laid out for 1",
        "canvas/one/too_wide \"unbreakable\": 110.0 px wide in a box 100.0 px wide",
        "canvas/one/paragraph \"a b c d e f g h\": 4 lines in a box 60.0 px high laid out for 3",
        "canvas/one/cut_off \"beyond\": partly off the display",
        "canvas/one/under \"first\" and canvas/one/over \"second\" overlap by 35.0 x 9.8 px",
    };
    EXPECT_EQ(faults, expected);
}

// The hand check on a button and texts placed by hand at 320 dpi, where a point is 2 px.
TEST(TextFit, FindsTargetsAndTextsTooSmallForAHand) {
    host::Display::Set(1080, 1920, 320);
    host::Scene scene;
    host::Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();
    auto button = [&](const char* name, host::Vec2 size, host::Vec2 at = {100, 100}) {
        host::Node* node = canvas->CreateChild(name);
        node->Transform().Place({0, 0}, {0, 0}, at, size);
        return node->AddComponent<host::Button>();
    };
    auto text = [&](const char* name, float size, float shrinksTo = 0) {
        host::Node* node = canvas->CreateChild(name);
        node->Transform().Place({0, 0}, {0, 0}, {100, 500}, {400, 60});
        auto* t = node->AddComponent<host::Text>();
        t->text = name;
        t->fontSize = size;
        t->minFontSize = shrinksTo;
        return t;
    };
    button("finger", {88, 88});
    button("narrow", {200, 80});
    button("off", {20, 20})->interactable = false;  // not a target while it cannot be pressed
    button("beyond", {200, 200}, {100, 1800});      // its top 80 px past the display's
    text("readable", 24);
    text("tiny", 22);
    text("shrinks", 40, 20);  // judged at the size it may shrink to
    text("hidden", 10)->color.a = 0;
    host::Canvas::RefreshAll();

    const std::vector<std::string> expected = {
        "canvas/narrow: a target of 100.0 x 40.0 pt",
        "canvas/beyond: a target at 100.0, 1800.0 px, 200.0 x 200.0 px, off the display",
        "canvas/tiny \"tiny\": drawn at 11.0 pt",
        "canvas/shrinks \"shrinks\": drawn at 10.0 pt",
    };
    EXPECT_EQ(layoutcheck::TouchFaults(scene, 320), expected);
}

std::string WalkName(const ::testing::TestParamInfo<Walk>& info) {
    std::string language = info.param.language;
    std::replace(language.begin(), language.end(), '-', '_');
    return language + "_" + std::to_string(info.param.shape.width) + "x" +
           std::to_string(info.param.shape.height);
}

// A Sunday: the day's board is the largest of the week, its header a long one.
constexpr const char* kDate = "2026-05-31";

// Levels 1 to `count` of a pack done, every one with its star.
std::string Finished(const std::string& pack, int count) {
    std::string statuses;
    for (int i = 0; i < count; ++i) statuses += (i > 0 ? "_" : "") + std::to_string(i) + "_1";
    return R"({"pack_id":")" + pack + R"(","level_statuses":")" + statuses + "\"}";
}

// Well along: the first pack finished, the second up to its 24th level, every pack open, no hints
// left, the day before today solved eleven days running.
std::string SaveWellAlong() {
    std::string days;
    for (int d = 20; d <= 30; ++d)
        days += std::string(days.empty() ? "" : ",") + "\"2026-05-" + std::to_string(d) + "\"";
    return R"({"game":{"last_completed":[{"pack_id":"warm_up","last_completed_level":149},)"
           R"({"pack_id":"easy_going","last_completed_level":23}],"level_statuses":[)" +
           Finished("warm_up", 150) + "," + Finished("easy_going", 24) +
           R"(],"star_amount":1999,"hint_amount":0,"num_levels_till_ad":99},)"
           R"("mobile_ads_manager":{"consent_status":1},)"
           R"("preferences":{"guide_done":true,"star_rule_told":true,"last_pack_id":"easy_going",)"
           R"("last_level_index":23},"daily":{"solved_days":[)" +
           days + R"(],"best_streak":11}})";
}

class TextFitWalk : public ::testing::TestWithParam<Walk> {
protected:
    TextFitWalk() {
        host::TextMeasure::Install(&Fonts());
        host::Application::SetHeadless(true);
    }
    ~TextFitWalk() override {
        Stop();
        host::TextMeasure::Install(nullptr);
        Larkspur::Strings::Use(Larkspur::Strings::kEnglish);
    }

    void Start(const std::string& save, const std::string& ads = "fill", const std::string& levelFile = "") {
        Stop();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string given = save;
        // The player's comforts go into the preferences record, made when there is none.
        if (!comforts.empty()) {
            if (given.empty()) given = "{}";
            const size_t record = given.find(R"("preferences":{)");
            if (record == std::string::npos)
                given.insert(1, R"("preferences":{)" + comforts + "}" + (given == "{}" ? "" : ","));
            else
                given.insert(record + std::string(R"("preferences":{)").size(), comforts + ",");
        }
        if (!given.empty()) std::ofstream(folder / "save.json") << given;
        host::Application::SetPersistentDataPath(folder.string());
        host::Display::Set(GetParam().shape.width, GetParam().shape.height,
                           static_cast<int>(GetParam().shape.dpi));
        Larkspur::Strings::Use(GetParam().language);
        host::Random::Seed(3);
        AppOptions options;
        options.ads = ads;
        options.date = Larkspur::Tanglewire::ParseDate(kDate);
        options.levelFile = levelFile;
        services = std::make_unique<AppServices>();
        scene = std::make_unique<host::Scene>();
        router = std::make_unique<host::PointerRouter>(*scene);
        if (levelFile.empty())
            Larkspur::Tanglewire::BuildGameScene(*scene, options, *services);
        else
            Larkspur::Tanglewire::BuildLevelPlayScene(*scene, options, *services);
        // Whatever the scene has is what the walk has to see.
        if (Larkspur::PopupManager::Exists())
            for (const auto& info : Larkspur::PopupManager::Instance()->popupInfos)
                registered.insert("popup " + info.popupId);
        if (Larkspur::ScreenManager::Exists())
            for (const auto& screen : Larkspur::ScreenManager::Instance()->screens)
                if (screen) registered.insert("screen " + screen->Id());
    }
    void Stop() {
        if (!scene) return;
        scene->ApplicationPause(true);
        router.reset();
        scene.reset();
    }

    // A coarse step: the walk waits for motion to settle, it does not time it.
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        ScriptDriver driver(*scene, *router, *services, log, kStep, out, err);
        ASSERT_EQ(driver.Run(in), ScriptDriver::Outcome::Finished) << err.str() << "in:\n" << script;
    }
    // Answers that come from outside in real time (the location check, which gives up after ten
    // seconds where lookups hang): frames until it is open.
    void AwaitPopup(const std::string& id) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!PopupOpen(id) && std::chrono::steady_clock::now() < giveUp) {
            Play("frames 2\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(PopupOpen(id)) << "the popup " << id << " never opened";
    }
    bool PopupOpen(const std::string& id) const {
        const json open = json::parse(services->popups());
        return std::find(open.begin(), open.end(), id) != open.end();
    }
    bool NodeActive(const std::string& name) const {
        bool found = false;
        scene->ForEachNode(
            [&](host::Node& n) { found = found || (n.Name() == name && n.ActiveInHierarchy()); });
        return found;
    }
    std::string ScreenId() const {
        const json screen = json::parse(services->screen());
        return screen.is_string() ? screen.get<std::string>() : "";
    }

    // The board's solution as draws; with `extraMove` a stub of the first line is drawn first and
    // the line itself last, one move more than the level has lines.
    std::string Solve(bool extraMove = false) const {
        auto* board = scene->FindObjectOfType<Larkspur::Tanglewire::GameGrid>();
        if (board == nullptr || board->CurrentLevelData() == nullptr) return "# no board\n";
        const auto& lines = board->CurrentLevelData()->LinePositions();
        auto cell = [](const Larkspur::Tanglewire::CellPos& c) {
            return " " + std::to_string(c.row) + "," + std::to_string(c.col);
        };
        auto draw = [&](const std::vector<Larkspur::Tanglewire::CellPos>& line) {
            std::string out = "draw";
            for (const auto& c : line) out += cell(c);
            return out + "\n";
        };
        std::string out;
        const bool stub = extraMove && lines.size() > 1 && lines[0].size() > 2;
        if (stub) out += draw({lines[0][0], lines[0][1]});
        for (size_t i = stub ? 1 : 0; i < lines.size(); ++i) out += draw(lines[i]);
        if (stub) out += draw(lines[0]);
        return out;
    }

    // Looks at the display as it is; `reached` says the walk got where it meant to.
    void Check(const std::string& state, bool reached) {
        EXPECT_TRUE(reached) << "the walk did not reach: " << state;
        int texts = 0;
        // The pseudo-language, 40 % longer than English everywhere at once, fits too (but for
        // the few texts below), and finds the texts that skip the table.
        const bool pseudo = GetParam().language == Larkspur::Strings::kPseudo;
        for (std::string& fault : layoutcheck::TextFaults(*scene, Fonts(), &texts))
            if (!(pseudo && PseudoMisfit(fault)) && faults.emplace(fault, state).second)
                order.push_back(std::move(fault));
        EXPECT_GT(texts, 0) << state;
        for (std::string& fault : layoutcheck::TouchFaults(*scene, GetParam().shape.dpi))
            if (faults.emplace(fault, state).second) order.push_back(std::move(fault));
        if (pseudo)
            for (std::string& fault : layoutcheck::UntranslatedTexts(*scene))
                if (faults.emplace(fault, state).second) order.push_back(std::move(fault));
        ++states;
        for (const json& id : json::parse(services->popups())) seen.insert("popup " + id.get<std::string>());
        if (services->screen) seen.insert("screen " + ScreenId());
    }
    // Small texts drawn at the 12-point floor in boxes of one line, which a text 40 % longer
    // than English outgrows on a phone; each needs a box of its own design to take two lines.
    static bool PseudoMisfit(const std::string& fault) {
        static const char* const kNodes[] = {
            "/description ",              // a pack's description, under its name
            "reward_ad_button/caption ",  // "Watch ad" under the rewarded-hints button
        };
        return std::any_of(std::begin(kNodes), std::end(kNodes),
                           [&](const char* node) { return fault.find(node) != std::string::npos; });
    }
    void CheckPopup(const std::string& state, const std::string& popup) { Check(state, PopupOpen(popup)); }
    void CheckScreen(const std::string& state, const std::string& screen) {
        Check(state, ScreenId() == screen);
    }

    static constexpr float kStep = 1 / 30.0f;
    // Opened once for the whole program: the faces are read from disk only once.
    static host::SdlFonts& Fonts() {
        static host::SdlFonts fonts;
        return fonts;
    }
    std::filesystem::path folder = testsupport::ScratchDir("text_fit");
    Larkspur::Tanglewire::LogTap log;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;
    std::map<std::string, std::string> faults;  // each with the first state it was seen in
    std::vector<std::string> order;
    void WalkEveryScreen();

    std::string comforts;  // keys added to the preferences record of every save
    int states = 0;
    std::set<std::string> registered, seen;  // "popup <id>" and "screen <id>"
};

TEST_P(TextFitWalk, EveryTextFitsItsBoxAndNoTwoOfAPopupOverlap) {
    WalkEveryScreen();
}

// Larger text grows only where it fits, and the light theme changes colours alone: the same walk
// with both on finds nothing either.
TEST_P(TextFitWalk, EveryTextFitsWithLargerTextInTheLightTheme) {
    comforts = R"("theme":"light","large_text":true)";
    WalkEveryScreen();
}

void TextFitWalk::WalkEveryScreen() {
    ASSERT_TRUE(Fonts().IsLoaded()) << "the game's fonts are missing from " << Fonts().FontDir();

    // A first start: the consent question, the menus with nothing played, the first levels.
    Start("");
    AwaitPopup("consent");
    Play("wait 1\n");
    CheckPopup("consent", "consent");
    Play("click consent_personalized_button\nwait 1\n");
    CheckScreen("home, first start", "main");
    Play("click settings_button\nwait 1\n");
    CheckPopup("settings", "settings");
    Play("click preferences_button\nwait 1\n");
    CheckPopup("preferences over settings", "preferences");
    Play("click preferences_close_button\nwait 1\n");
    Play("click privacy_button\nwait 1\n");
    CheckPopup("consent over settings", "consent");
    Play(
        "click consent_personalized_button\nwait 1\nclick settings_close_button\nwait 1\nclick "
        "play_button\nwait 1\n");
    CheckScreen("bundles, first start", "bundles");
    for (int page = 2; page <= 6; ++page) {
        Play("click right_bundle_button\nwait 1\n");
        CheckScreen("bundles, page " + std::to_string(page) + " locked", "bundles");
    }
    Play("click pack_big_country\nwait 1\n");
    CheckPopup("pack locked", "pack_locked");
    Play("click pack_locked_ok\nwait 1\n");
    for (int page = 5; page >= 1; --page) Play("click left_bundle_button\nwait 1\n");
    Play("click pack_warm_up\nwait 1\n");
    CheckScreen("level list", "pack_levels");
    Play("click level_1\nwait 1\n");
    CheckScreen("first level, with its guide", "game");
    Play(Solve() + "wait 1.5\n");
    CheckPopup("level complete, star earned", "level_complete");
    Play("click next_level\nwait 1\n");
    Play(Solve(true) + "wait 1.5\n");
    Check("level complete, star missed, with the star rule",
          PopupOpen("level_complete") && NodeActive("star_rule"));
    Play("click next_level\nwait 1\n");
    Play(Solve() + "wait 1.5\nclick next_level\nwait 1\n");
    Check("interstitial ad", NodeActive("test_ad_panel"));

    // Well along: finished and half-done packs, every pack open, a streak, the last level of a
    // pack, a gift, ads for hints and the day's puzzle.
    Start(SaveWellAlong());
    Play("wait 1\n");
    CheckScreen("home with Continue and a streak", "main");
    Play("click stats_button\nwait 1\n");
    CheckPopup("statistics, well along", "stats");
    Play("click stats_close_button\nwait 1\n");
    Play("click daily_archive_button\nwait 1\n");
    CheckPopup("daily archive, eleven days ticked", "daily_archive");
    Play("click daily_archive_close_button\nwait 1\n");
    Play("click play_button\nwait 1\n");
    CheckScreen("bundles, a pack finished", "bundles");
    for (int page = 2; page <= 6; ++page) {
        Play("click right_bundle_button\nwait 1\n");
        CheckScreen("bundles, page " + std::to_string(page) + " open", "bundles");
    }
    for (int page = 5; page >= 1; --page) Play("click left_bundle_button\nwait 1\n");
    Play("click pack_warm_up\nwait 1\nwheel " + std::to_string(GetParam().shape.width / 2) + " " +
         std::to_string(GetParam().shape.height / 2) + " 400\nwait 1\n");
    CheckScreen("level list, scrolled to its end", "pack_levels");
    Play("click level_150\nwait 1\n");
    CheckScreen("the last level of a pack", "game");
    Play("click hint_button\nwait 1\n");
    CheckPopup("no hints left, an ad to watch", "not_enough_hints");
    Play("click not_enough_hints_watch\nwait 1\n");
    Check("rewarded ad", NodeActive("test_ad_panel"));
    Play("wait 6\nclick ad_close_button\nwait 1\n");
    CheckPopup("reward granted", "reward_ad_granted");
    Play("click reward_ad_granted_ok\nwait 1\n");
    Play(Solve() + "wait 1.5\n");
    CheckPopup("level complete, last of its pack", "level_complete");
    Play("click more_packs_button\nwait 1\nclick back_button\nwait 1\nclick continue_button\nwait 1\n");
    CheckScreen("a level from Continue", "game");
    // The gift opens once the bar has filled: the box flies in, the lid lifts and the hint rises
    // out of it; every moment of that counts.
    Play(Solve() + "wait 3.8\n");
    for (int tenths = 39; tenths <= 56; ++tenths) {
        Play("wait 0.1\n");
        CheckPopup("gift opening, " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s",
                   "level_complete");
    }
    // Continue leaves the bundles behind the game, so the way home is one step further back.
    Play("wait 2\nclick back_to_bundle_list\nwait 1\nclick back_button\nwait 1\n");
    Play("click daily_button\nwait 1\n");
    CheckScreen("the day's puzzle", "game");
    Play(Solve() + "wait 1.5\n");
    CheckPopup("the day's puzzle solved", "level_complete");
    Play("click home_button\nwait 1\n");
    CheckScreen("home, the day solved", "main");

    // No ad to offer for hints.
    Start(SaveWellAlong(), "nofill");
    Play("wait 1\nclick continue_button\nwait 1\nclick hint_button\nwait 1\n");
    CheckPopup("no hints left, no ad", "not_enough_hints");

    // One level file on its own, with its id in the header: the longest id the game ships.
    Start("", "fill", std::string(TW_ASSETS_DIR) + "/levels/pebble_garden/100.txt");
    Play("wait 1\n");
    Check("a level file", services->board() != "null");
    Play("click hint_button\nwait 1\n" + Solve(true) + "wait 1.5\n");
    CheckPopup("a level file solved", "level_complete");

    for (const std::string& what : registered)
        EXPECT_TRUE(seen.count(what) != 0) << "the walk never saw the " << what;

    std::string all;
    for (const std::string& f : order) all += "[" + faults[f] + "] " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults over " << states << " states:\n" << all;
}

// Every language with a table under assets/strings/, and the pseudo-language, at the shapes the
// screenshots are taken at: phones both ways, tablets both ways and a landscape display.
std::vector<Walk> Walks() {
    std::vector<std::string> languages{std::string(Larkspur::Strings::kPseudo)};
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(TW_ASSETS_DIR) / "strings"))
        if (file.path().extension() == ".json") languages.push_back(file.path().stem().string());
    std::sort(languages.begin(), languages.end());
    const Shape shapes[] = {{1080, 1920, 480}, {720, 1280, 320},  {2532, 1170, 480}, {1280, 720, 320},
                            {1536, 2048, 264}, {2048, 1536, 264}, {1920, 1080, 160}};
    std::vector<Walk> walks;
    for (const std::string& language : languages)
        for (const Shape& shape : shapes) walks.push_back({language, shape});
    return walks;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitWalk, ::testing::ValuesIn(Walks()), WalkName);

}  // namespace
