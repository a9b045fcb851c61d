#pragma once
// Preferences: the player's comforts and what the game remembers for them, saved under
// "preferences" beside (never inside) the older records: the symbols on the end points, whether
// the first-level guide is done and the star rule was told, and the last level of a pack started
// (for Continue on the home screen; the daily puzzle is left out).
//
// The comforts start from the device: reduced motion and vibration off when it asks for reduced
// motion, until the player chooses.
//
// Creation: registers as the singleton and with the SaveManager, reads its record (a missing
// record or key keeps the defaults), then listens for "LevelStarted" to note the level.
#include <cstdint>
#include <string>

#include "framework/events/EventHandler.h"
#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "host/scene/Callback.h"

namespace Larkspur::Tanglewire {

class Preferences : public SingletonComponent<Preferences>, public ISaveable {
public:
    // Set up in the scene: the symbols' state on a first start.
    bool symbolsOnByDefault = false;

    bool ShowSymbols() const { return showSymbols_; }
    // Tells OnSymbolsChanged when the value differs.
    void SetShowSymbols(bool on);
    host::Callback<bool> OnSymbolsChanged;

    // The look and feel: the light theme beside the dark one, reduced motion (fades for slides
    // and celebrations), larger text (1.25x where it fits) and, where the device has a vibrator,
    // a short buzz on a joined pair and a solved level. OnComfortsChanged tells every change.
    enum class Theme { Dark, Light };
    Theme GetTheme() const { return theme_; }
    void SetTheme(Theme theme);
    bool ReduceMotion() const { return reduceMotion_; }
    void SetReduceMotion(bool on);
    bool LargeText() const { return largeText_; }
    void SetLargeText(bool on);
    bool Vibration() const { return vibration_; }
    void SetVibration(bool on);
    host::Callback<> OnComfortsChanged;
    static const char* ThemeName(Theme theme) { return theme == Theme::Light ? "light" : "dark"; }

    // The language the player chose, e.g. "de"; empty while the game follows the system's. The
    // texts are set as the screens are built, so a new choice speaks from the next start.
    const std::string& Language() const { return language_; }
    void SetLanguage(std::string language);

    bool GuideDone() const { return guideDone_; }
    void SetGuideDone();
    bool StarRuleTold() const { return starRuleTold_; }
    void SetStarRuleTold();

    // The pack and level index of the last level started; an empty id before the first one.
    const std::string& LastPackId() const { return lastPackId_; }
    std::int32_t LastLevelIndex() const { return lastLevelIndex_; }

    std::string SaveId() const override { return "preferences"; }
    SaveMap Save() override;

protected:
    void OnSingletonAwake() override;
    void OnDestroy() override;

private:
    void LoadSave();
    void SetComfort(bool& field, bool on);
    void OnLevelStarted(const std::string& eventId, const EventData& data);

    bool showSymbols_ = false;
    Theme theme_ = Theme::Dark;
    bool reduceMotion_ = false;
    bool largeText_ = false;
    bool vibration_ = true;
    bool guideDone_ = false;
    bool starRuleTold_ = false;
    std::string lastPackId_;
    std::int32_t lastLevelIndex_ = 0;
    std::string language_;
    bool isEventHandlerRegistered_ = false;
};

}  // namespace Larkspur::Tanglewire
