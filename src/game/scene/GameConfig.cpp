/*
 * Overlays the built-in defaults with whatever the JSON asset "Game" supplies, key by key. A
 * missing asset or a non-object yields the untouched defaults, so the caller gets a config either
 * way and no error to handle.
 */
#include "game/scene/GameConfig.h"

#include "host/platform/Log.h"
#include "host/platform/Resources.h"
#include "host/services/Json.h"

namespace Larkspur::Tanglewire {

GameConfig GameConfig::Load() {
    GameConfig config;
    auto text = host::Resources::LoadAsset("Game");
    if (!text) {
        host::Log::Info("[GameConfig] No Game settings asset; using the built-in values.");
        return config;
    }
    host::JsonNode json = host::JsonNode::Parse(*text);
    if (!json.IsObject()) {
        host::Log::Warning(
            "[GameConfig] The Game settings asset is not a JSON object; using the built-in values.");
        return config;
    }
    // Writes through the reference only when the key is present, so an absent key leaves the
    // default in place.
    auto readInt = [&](const char* key, std::int32_t& field) {
        if (json.Has(key)) field = json[key].AsInt();
    };
    readInt("startingHints", config.startingHints);
    readInt("numLevelsForGift", config.numLevelsForGift);
    readInt("numLevelsBetweenAds", config.numLevelsBetweenAds);
    readInt("rewardHints", config.rewardHints);
    // A gift interval below 1 is replaced, not clamped: 0 becomes 25, while 1 stays 1.
    if (config.numLevelsForGift < 1) {
        host::Log::Warning("[GameConfig] numLevelsForGift must be at least 1; using 25.");
        config.numLevelsForGift = 25;
    }
    if (json.Has("screenTransitionSeconds"))
        config.screenTransitionSeconds = static_cast<float>(json["screenTransitionSeconds"].AsDouble());
    if (json.Has("popupSeconds")) config.popupSeconds = static_cast<float>(json["popupSeconds"].AsDouble());
    if (json.Has("rateUsUrl")) config.rateUsUrl = json["rateUsUrl"].AsString();
    if (json.Has("moreGamesUrl")) config.moreGamesUrl = json["moreGamesUrl"].AsString();
    // The list starts empty, so the file's order becomes the palette's order; if nothing is
    // appended, the board keeps its own colours.
    for (const host::JsonNode& c : json["lineColors"].AsArray()) {
        std::string hex = c.AsString();
        config.lineColors.push_back(host::Color::FromHex(hex.c_str()));
    }
    return config;
}

}  // namespace Larkspur::Tanglewire
