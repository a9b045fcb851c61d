#include "screens/game/MainScreenBuilder.h"

#include "framework/navigation/ScreenManager.h"
#include "framework/popups/PopupManager.h"
#include "framework/text/Strings.h"
#include "host/render/TextMeasure.h"
#include "host/ui/Button.h"
#include "host/ui/Layout.h"
#include "screens/game/ContinueButton.h"
#include "screens/game/DailyButton.h"
#include "screens/game/GameLook.h"
#include "screens/game/MainScreen.h"
#include "screens/game/ScreenTransitions.h"
#include "screens/game/SidewaysLayout.h"
#include "screens/game/StatsPopup.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kRoundButton = 140;
// Four buttons across the 984-wide body; each caption is as wide as the spacing, so the longest,
// "More games", stays on a line.
constexpr float kButtonSpacing = 246;
constexpr float kCaptionWidth = kButtonSpacing;

host::Button* RoundButton(host::Node& row, const char* name, host::Icon icon, const std::string& caption,
                          float x) {
    host::Node* node =
        Look::Place(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kRoundButton, kRoundButton});
    host::Button* button = Look::AddIconButton(*node, icon);
    // A caption too long for a line goes on to a second one below it.
    const host::TextMeasure& measure = host::TextMeasure::Current();
    const float height = measure.Width(caption, Look::kSmallSize, false) <= kCaptionWidth
                             ? 48
                             : 2 * measure.LineHeight(Look::kSmallSize, false) + 8;
    host::Node* label = Look::Place(row, "caption", {0.5f, 0.5f}, {0.5f, 1}, {x, -kRoundButton / 2 - 12},
                                    {kCaptionWidth, height});
    host::Text* text = Look::AddText(*label, caption, Look::kSmallSize, Look::kSecondaryText);
    // From the top, so a caption that shrinks to one line after all stays beside the others.
    if (height > 48) text->alignment = host::TextAnchor::UpperCenter;
    return button;
}

}  // namespace

MainScreen* BuildMainScreen(host::Node& root) {
    host::Node* body = Look::ScreenFrame(root);

    host::Node* title = Look::Place(*body, "title", {0.5f, 1}, {0.5f, 0.5f}, {0, -360}, {984, 160});
    Look::AddText(*title, Strings::Get("home.title"), 112, Look::kText, true);
    host::Node* subtitle = Look::Place(*body, "subtitle", {0.5f, 1}, {0.5f, 0.5f}, {0, -480}, {984, 60});
    Look::AddText(*subtitle, Strings::Get("home.subtitle"), Look::kBodySize, Look::kSecondaryText);

    // A few coloured dots joined by lines, as a small emblem of the game, under the title; high
    // enough to stay clear of a column of three pills.
    host::Node* emblem = Look::Place(*body, "emblem", {0.5f, 1}, {0.5f, 0.5f}, {0, -630}, {420, 140});
    const host::Color colours[] = {host::Color::FromHex("#FF1603"), host::Color::FromHex("#40FF84"),
                                   host::Color::FromHex("#7CA5FF")};
    for (int i = 0; i < 3; ++i) {
        const float y = 50.0f - 50.0f * static_cast<float>(i);
        host::Node* line = Look::Place(*emblem, "line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {300, 14});
        Look::AddShape(*line, colours[i], host::ImageShape::RoundedRect, 7)->raycastTarget = false;
        for (float x : {-150.0f, 150.0f}) {
            host::Node* dot = Look::Place(*emblem, "dot", {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {40, 40});
            Look::AddShape(*dot, colours[i], host::ImageShape::Ellipse)->raycastTarget = false;
        }
    }

    // The pill buttons stand in a column that keeps its bottom above the round buttons and grows
    // upward: a pill added to "main_menu" takes its place in it, and nothing else moves.
    host::Node* menu = Look::Place(*body, "main_menu", {0.5f, 0}, {0.5f, 0}, {0, 520}, {600, 0});
    auto* stack = menu->AddComponent<host::VerticalLayoutGroup>();
    stack->spacing = 24;
    stack->childAlignment = host::TextAnchor::LowerCenter;
    menu->AddComponent<host::ContentSizeFitter>()->verticalFit =
        host::ContentSizeFitter::FitMode::PreferredSize;
    host::Node* play = menu->CreateChild("play_button");
    play->Transform().sizeDelta = {600, Look::kPillHeight};
    host::Button* playButton = Look::AddPillButton(*play, Strings::Get("home.play"));
    host::Node* playIcon = Look::Place(*play, "play_icon", {0, 0.5f}, {0, 0.5f}, {60, 0}, {56, 56});
    Look::AddIcon(*playIcon, host::Icon::Play, Look::kText);

    host::Node* row =
        Look::Place(*body, "button_row", {0.5f, 0}, {0.5f, 0.5f}, {0, 400}, {600, kRoundButton});
    host::Button* settings = RoundButton(*row, "settings_button", host::Icon::Gear,
                                         Strings::Get("home.settings"), -1.5f * kButtonSpacing);
    host::Button* stats = RoundButton(*row, "stats_button", host::Icon::Chart, Strings::Get("home.stats"),
                                      -0.5f * kButtonSpacing);
    host::Button* rate =
        RoundButton(*row, "rate_button", host::Icon::Star, Strings::Get("home.rate"), 0.5f * kButtonSpacing);
    host::Button* moreGames = RoundButton(*row, "more_games_button", host::Icon::Gift,
                                          Strings::Get("home.more_games"), 1.5f * kButtonSpacing);

    playButton->onClick.Add([] {
        if (ScreenManager* screens = ScreenManager::Instance()) screens->Show("bundles");
    });
    settings->onClick.Add([] {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(kSettingsPopupId);
    });
    stats->onClick.Add([] {
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(kStatsPopupId);
    });
    rate->onClick.Add([] {
        if (ScreenManager* screens = ScreenManager::Instance()) screens->RateUs();
    });
    moreGames->onClick.Add([] {
        if (ScreenManager* screens = ScreenManager::Instance()) screens->MoreGames();
    });

    // Sideways the title and its emblem stand left of the buttons; upright the column of three
    // pills needs this much height under them.
    auto* sideways = body->AddComponent<SidewaysLayout>();
    sideways->body = &body->Transform();
    sideways->shortHeight = 1720;
    const host::Vec2 centre{0.5f, 0.5f}, left{0.27f, 0.5f}, right{0.73f, 0.5f};
    sideways->sideways = {{&title->Transform(), left, centre, {0, 150}},
                          {&subtitle->Transform(), left, centre, {0, 30}},
                          {&emblem->Transform(), left, centre, {0, -120}},
                          {&menu->Transform(), right, {0.5f, 0}, {0, -110}},
                          {&row->Transform(), right, centre, {0, -220}}};

    auto* screen = root.AddComponent<MainScreen>();
    screen->id = "main";
    ContinueButton::Build(*menu, *screen);
    DailyButton::Build(*menu, *screen);
    ApplyFadeTransitions(*screen);
    return screen;
}

}  // namespace Larkspur::Tanglewire
