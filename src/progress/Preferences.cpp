/*
 * Keeps the player's settings in plain fields and leaves the writing to SaveManager: a setter that
 * changes a value calls RecordChanged, and Save builds the record from the fields when asked.
 * Setters return early on an equal value, so choosing the same thing again causes neither a save
 * nor a callback. At creation the defaults are set first and the saved record then overrides them
 * key by key. The level to continue from arrives through the LevelStarted event instead of a
 * setter.
 */
#include "progress/Preferences.h"

#include "framework/animation/Motion.h"
#include "framework/events/GameEventManager.h"
#include "framework/save/SaveManager.h"
#include "host/platform/Haptics.h"
#include "host/platform/Log.h"
#include "host/render/Appearance.h"
#include "host/services/Json.h"
#include "levels/LevelData.h"
#include "levels/PackInfo.h"
#include "progress/DailyLevel.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

// The defaults must be set before LoadSave, which leaves a guarded field alone when its key is
// absent; in the other order they would overwrite the player's choices.
void Preferences::OnSingletonAwake() {
    showSymbols_ = symbolsOnByDefault;
    reduceMotion_ = host::Haptics::PrefersReducedMotion();
    vibration_ = !host::Haptics::PrefersReducedMotion();
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Register(this);
        LoadSave();
    }
    if (GameEventManager::Exists()) {
        GameEventManager::Instance()->RegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                                           EventHandler(this, &Preferences::OnLevelStarted));
        // Remembered so that OnDestroy takes back only a registration that was really made.
        isEventHandlerRegistered_ = true;
    }
}

void Preferences::OnDestroy() {
    // The event manager may be destroyed first at shutdown, so its existence is checked again
    // here.
    if (isEventHandlerRegistered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(
            GameEventManager::EventId_LevelStarted, EventHandler(this, &Preferences::OnLevelStarted));
    isEventHandlerRegistered_ = false;
    // The look and the motion switch follow the preferences, and go back with them.
    host::Appearance::Reset();
    Motion::SetReduced(false);
}

void Preferences::SetShowSymbols(bool on) {
    if (on == showSymbols_) return;
    showSymbols_ = on;
    SaveManager::RecordChanged();
    // The field is already set, so a listener that calls ShowSymbols sees the new value.
    OnSymbolsChanged.Invoke(on);
}

void Preferences::SetTheme(Theme theme) {
    if (theme == theme_) return;
    theme_ = theme;
    SaveManager::RecordChanged();
    OnComfortsChanged.Invoke();
}

// Takes the member by reference, so SetComfort(largeText_, true) changes largeText_ itself. The
// callback carries no argument: listeners read the getters to learn what changed.
void Preferences::SetComfort(bool& field, bool on) {
    if (field == on) return;
    field = on;
    SaveManager::RecordChanged();
    OnComfortsChanged.Invoke();
}

void Preferences::SetReduceMotion(bool on) {
    SetComfort(reduceMotion_, on);
}

void Preferences::SetLargeText(bool on) {
    SetComfort(largeText_, on);
}

void Preferences::SetVibration(bool on) {
    SetComfort(vibration_, on);
}

// Tells no listener. The string is stored as given, but LoadSave takes back only a short tag of
// letters, digits and hyphens, so callers should pass one of that form, or an empty one to follow
// the system again.
void Preferences::SetLanguage(std::string language) {
    if (language_ == language) return;
    language_ = std::move(language);
    SaveManager::RecordChanged();
}

void Preferences::SetGuideDone() {
    if (guideDone_) return;
    guideDone_ = true;
    SaveManager::RecordChanged();
}

void Preferences::SetStarRuleTold() {
    if (starRuleTold_) return;
    starRuleTold_ = true;
    SaveManager::RecordChanged();
}

// The keys must match those in LoadSave. The theme is stored by name, so reordering the enum does
// not change what older saves mean.
SaveMap Preferences::Save() {
    return SaveMap{{"symbols", showSymbols_},
                   {"guide_done", guideDone_},
                   {"star_rule_told", starRuleTold_},
                   {"last_pack_id", lastPackId_},
                   {"last_level_index", lastLevelIndex_},
                   {"theme", std::string(ThemeName(theme_))},
                   {"reduce_motion", reduceMotion_},
                   {"large_text", largeText_},
                   {"vibration", vibration_},
                   {"language", language_.empty() ? SaveValue() : SaveValue(language_)}};
}

// Symbols, theme, reduced motion and vibration can start at something other than false or zero, so
// Has keeps an absent key from replacing their defaults.
void Preferences::LoadSave() {
    host::JsonNode record = SaveManager::Instance()->LoadSave(*this);
    if (!record.IsObject()) return;
    if (record.Has("symbols")) showSymbols_ = record["symbols"].AsBool();
    guideDone_ = record["guide_done"].AsBool();
    starRuleTold_ = record["star_rule_told"].AsBool();
    lastPackId_ = record["last_pack_id"].AsString();
    lastLevelIndex_ = record["last_level_index"].AsInt();
    if (record.Has("theme")) {
        const std::string theme = record["theme"].AsString();
        if (theme == "light" || theme == "dark")
            theme_ = theme == "light" ? Theme::Light : Theme::Dark;
        else
            host::Log::Warning("[Preferences] Unknown theme '" + theme + "'; keeping the dark one");
    }
    if (record.Has("reduce_motion")) reduceMotion_ = record["reduce_motion"].AsBool();
    if (record.Has("large_text")) largeText_ = record["large_text"].AsBool();
    if (record.Has("vibration")) vibration_ = record["vibration"].AsBool();
    // Anything but a string leaves the language empty, without a warning.
    if (record["language"].IsString()) {
        const std::string language = record["language"].AsString();
        // Checks the form only, not whether texts exist for the language: "pt-BR" passes, "pt_BR"
        // fails on the underscore, and 13 letters fail on length.
        const bool wellFormed =
            !language.empty() && language.size() <= 12 &&
            language.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") ==
                std::string::npos;
        if (wellFormed)
            language_ = language;
        else
            host::Log::Warning("[Preferences] Unknown language '" + language + "'; following the system's");
    }
}

// Ignores the event's own data and asks GameManager, so the active pack and level must be set
// before the event is sent. If either is missing, the last place stays as it was.
void Preferences::OnLevelStarted(const std::string&, const EventData&) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (game == nullptr || game->ActivePackInfo() == nullptr || game->ActiveLevelData() == nullptr) return;
    // The day's puzzle is not a place to continue from: Continue stays with the packs.
    if (IsDailyPackId(game->ActivePackInfo()->packId)) return;
    // The id and the index are written together, since the index means nothing without its pack.
    lastPackId_ = game->ActivePackInfo()->packId;
    lastLevelIndex_ = game->ActiveLevelData()->LevelIndex();
    SaveManager::RecordChanged();
}

}  // namespace Larkspur::Tanglewire
