/*
 * Ties the player's preferences to the running game. The settings rows read and write them through
 * Prefs() at the moment of use, so without an instance a switch reads as off and a change is
 * dropped. The wiring functions for symbols and comforts apply the current values once and then
 * subscribe to later changes; they do nothing if the preferences do not exist yet, so those must
 * be created first. Vibration goes another way: a component on the board watches for joined pairs,
 * and an event handler reacts to a solved level.
 */
#include "game/scene/ComfortWiring.h"

#include <algorithm>

#include "ads/ConsentPopup.h"
#include "board/GameGrid.h"
#include "framework/animation/Motion.h"
#include "framework/events/GameEventManager.h"
#include "framework/popups/PopupManager.h"
#include "framework/text/StringTable.h"
#include "framework/text/Strings.h"
#include "framework/widgets/SettingsPopup.h"
#include "host/platform/Haptics.h"
#include "host/render/Appearance.h"
#include "host/scene/Component.h"
#include "host/scene/Node.h"
#include "host/scene/Ref.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "progress/Preferences.h"
#include "screens/game/LightTheme.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kLargeTextScale = 1.25f;
constexpr int kPairJoinedBuzz = 20;   // milliseconds
constexpr int kLevelSolvedBuzz = 60;  // milliseconds

Preferences* Prefs() {
    return Preferences::Exists() ? Preferences::Instance() : nullptr;
}

// The getter and setter are member pointers, called on whichever instance exists when the row is
// used, so one helper serves several on/off preferences. The theme is an enum rather than a bool
// and builds its own row.
SettingsRow SwitchRow(std::string name, std::string label, bool (Preferences::*get)() const,
                      void (Preferences::*set)(bool)) {
    return {.name = std::move(name),
            .label = std::move(label),
            .isOn = [get] { return Prefs() != nullptr && (Prefs()->*get)(); },
            .onToggled =
                [set](bool on) {
                    if (Preferences* p = Prefs()) (p->*set)(on);
                },
            .onClick = {}};
}

bool IsLight(const Preferences& p) {
    return p.GetTheme() == Preferences::Theme::Light;
}

void SetLight(Preferences& p, bool on) {
    p.SetTheme(on ? Preferences::Theme::Light : Preferences::Theme::Dark);
}

// Sets colours, text scale and motion on every call, whichever of them changed. The dark theme
// passes an empty set of swaps instead of skipping the call, because the light theme's swaps may
// still be set.
void ApplyComforts() {
    const Preferences* p = Prefs();
    if (p == nullptr) return;
    host::Appearance::SetColorSwaps(IsLight(*p) ? LightThemeSwaps() : host::Appearance::ColorSwaps{});
    host::Appearance::SetTextScale(p->LargeText() ? kLargeTextScale : 1.0f);
    Motion::SetReduced(p->ReduceMotion());
}

// Following the system (""), then each shipped language in turn.
std::string NextLanguageChoice(const std::string& current) {
    std::vector<std::string> choices{""};
    for (std::string_view language : Strings::kShipped)
        if (Strings::IsShipped(language)) choices.emplace_back(language);
    auto at = std::find(choices.begin(), choices.end(), current);
    // With the choices "", "en" and "de", "en" leads to "de" and "de" wraps round to "". A stored
    // choice that is no longer in the list also leads to "". The first test must come before at +
    // 1, which may not step past the end.
    return at == choices.end() || at + 1 == choices.end() ? choices.front() : *(at + 1);
}

// "Language: Deutsch", each language under its own name; "(next start)" while the choice is
// not the language in use.
std::string LanguageLabel() {
    const Preferences* p = Prefs();
    const std::string choice = p != nullptr ? p->Language() : std::string();
    if (choice.empty())
        return Strings::Format("settings.language", {Strings::Get("settings.language_system")});
    const StringTable* table = Strings::TableOf(choice);
    // A language with no table, or whose table lacks this entry, is shown by its bare code.
    const StringTable::Entry* name = table != nullptr ? table->Find("language.name") : nullptr;
    const std::string shown = name != nullptr ? name->text : choice;
    return Strings::Format(choice == Strings::Language() ? "settings.language" : "settings.language_next",
                           {shown});
}

// Asked at the moment of each buzz, so switching the preference takes effect without any new
// wiring.
bool VibrationWanted() {
    return host::Haptics::Available() && Prefs() != nullptr && Prefs()->Vibration();
}

// Buzzes when a pair of the board joins: the joined pairs are counted each frame, and a new
// level (or the same one set up again) starts the count afresh without a buzz.
class PairJoinedBuzz : public host::Component {
public:
    // Set by WireComforts right after the component is added; while it is empty, no level is seen
    // and nothing buzzes.
    host::Ref<GameGrid> board;

protected:
    void Update() override {
        GameGrid* grid = board.Get();
        const LevelData* level = grid != nullptr ? grid->CurrentLevelData() : nullptr;
        int joined = 0;
        if (level != nullptr)
            for (const GameGrid::PlacedLine& line : grid->PlacedLines()) joined += line.IsConnected() ? 1 : 0;
        // Needs the same level as in the last frame and more joined pairs than then. Going from 1
        // to 3 in one frame gives one buzz, and falling from 3 to 2 gives none.
        if (level == level_ && joined > joined_ && VibrationWanted()) host::Haptics::Vibrate(kPairJoinedBuzz);
        // Stored even when no buzz was given, so pairs joined with vibration off are not made up
        // for later, and a pair that is broken and joined again buzzes again.
        level_ = level;
        joined_ = joined;
    }

private:
    // Only compared with the current level's pointer and not read through, so it serves purely as
    // a mark of which level was counted.
    const LevelData* level_ = nullptr;
    int joined_ = 0;
};

void OnLevelSolved(const std::string&, const EventData&) {
    if (VibrationWanted()) host::Haptics::Vibrate(kLevelSolvedBuzz);
}

}  // namespace

std::vector<SettingsRow> ComfortSettingsRows(const std::string& consentPopupId) {
    std::vector<SettingsRow> rows;
    rows.push_back(SwitchRow("symbols_toggle", Strings::Get("settings.symbols"), &Preferences::ShowSymbols,
                             &Preferences::SetShowSymbols));
    rows.push_back({.name = "preferences_button",
                    .label = Strings::Get("settings.preferences"),
                    .isOn = {},
                    .onToggled = {},
                    .onClick = [] {
                        if (PopupManager::Exists()) PopupManager::Instance()->Show(kPreferencesPopupId);
                    }});
    // Without a consent popup there is nothing for the row to open, so it is left out.
    if (!consentPopupId.empty())
        rows.push_back({.name = "privacy_button",
                        .label = Strings::Get("settings.privacy"),
                        .isOn = {},
                        .onToggled = {},
                        .onClick = [consentPopupId] {
                            if (PopupManager::Exists())
                                PopupManager::Instance()->Show(consentPopupId, ConsentPopup::ReviewData());
                        }});
    return rows;
}

std::vector<SettingsRow> PreferencesPanelRows() {
    std::vector<SettingsRow> rows;
    rows.push_back({.name = "theme_toggle",
                    .label = Strings::Get("preferences.light_theme"),
                    .isOn = [] { return Prefs() != nullptr && IsLight(*Prefs()); },
                    .onToggled =
                        [](bool on) {
                            if (Preferences* p = Prefs()) SetLight(*p, on);
                        },
                    .onClick = {}});
    rows.push_back(SwitchRow("reduce_motion_toggle", Strings::Get("preferences.reduce_motion"),
                             &Preferences::ReduceMotion, &Preferences::SetReduceMotion));
    rows.push_back(SwitchRow("large_text_toggle", Strings::Get("preferences.large_text"),
                             &Preferences::LargeText, &Preferences::SetLargeText));
    // Follows the same test as WireComforts, which adds no buzzing when haptics are not available.
    if (host::Haptics::Available())
        rows.push_back(SwitchRow("vibration_toggle", Strings::Get("preferences.vibration"),
                                 &Preferences::Vibration, &Preferences::SetVibration));
    // The label and the click action stay empty here: WireLanguageButton finds the button by this
    // name and supplies both, so the name must match there.
    rows.push_back({.name = "language_button", .label = "", .isOn = {}, .onToggled = {}, .onClick = {}});
    return rows;
}

// Call this once the panel's buttons exist under the given root, since it looks through them just
// once. A second call on the same panel would add a second handler, and each click would then move
// on by two languages.
void WireLanguageButton(host::Node& panelRoot) {
    for (host::Button* button : panelRoot.GetComponentsInChildren<host::Button>(true)) {
        if (button->GetNode().Name() != "language_button") continue;
        host::Node* labelNode = button->GetNode().FindChild("label");
        // The label may be missing; the button then still changes the language but has no text to
        // update.
        host::Ref<host::Text> label(labelNode != nullptr ? labelNode->GetComponent<host::Text>() : nullptr);
        if (label) label->text = LanguageLabel();
        button->onClick.Add([label] {
            // The new choice is stored before the label is rebuilt, because LanguageLabel reads it
            // back from the preferences.
            if (Preferences* p = Prefs()) p->SetLanguage(NextLanguageChoice(p->Language()));
            if (label) label->text = LanguageLabel();
        });
    }
}

void WireSymbols(GameGrid& board) {
    Preferences* preferences = Prefs();
    if (preferences == nullptr) return;
    board.SetShowSymbols(preferences->ShowSymbols());
    // The subscription belongs to the preferences and may outlast the board, so the handler holds
    // a handle and tests it.
    host::Ref<GameGrid> ref(&board);
    preferences->OnSymbolsChanged.Add([ref](bool on) {
        if (ref) ref->SetShowSymbols(on);
    });
}

// Meant for one call per board: a second would add another PairJoinedBuzz, and each joined pair
// would buzz twice.
void WireComforts(GameGrid& board) {
    Preferences* preferences = Prefs();
    if (preferences == nullptr) return;
    // The subscription reports later changes only, so the stored values have to be applied once
    // here.
    ApplyComforts();
    preferences->OnComfortsChanged.Add([] { ApplyComforts(); });
    // Leaves only after the colours, text scale and motion are wired, as those do not depend on
    // haptics.
    if (!host::Haptics::Available()) return;
    board.GetNode().AddComponent<PairJoinedBuzz>()->board = &board;
    // The event manager must exist by now, or the buzz for a solved level is left out while the
    // one for joined pairs still works.
    if (GameEventManager::Exists())
        GameEventManager::Instance()->RegisterEventHandler(GameEventManager::EventId_ActiveLevelCompleted,
                                                           EventHandler(&OnLevelSolved));
}

std::string PreferencesDumpJson() {
    const Preferences* p = Prefs();
    if (p == nullptr) return "null";
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    // An empty language, which means following the system, is written as null instead of an empty
    // string.
    return "{\"symbols\":" + flag(p->ShowSymbols()) + ",\"guide_done\":" + flag(p->GuideDone()) +
           ",\"theme\":\"" + Preferences::ThemeName(p->GetTheme()) +
           "\",\"reduce_motion\":" + flag(p->ReduceMotion()) + ",\"large_text\":" + flag(p->LargeText()) +
           ",\"vibration\":" + flag(p->Vibration()) +
           ",\"language\":" + (p->Language().empty() ? std::string("null") : "\"" + p->Language() + "\"") +
           "}";
}

}  // namespace Larkspur::Tanglewire
