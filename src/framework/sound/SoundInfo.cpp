/*
 * Turns the JSON sound table into SoundInfo entries, loading each named clip on the way.
 * LoadSoundTable only fetches the asset's text and passes it to ParseSoundTable, which does the
 * checking and fills in defaults.
 */
#include "framework/sound/SoundInfo.h"

#include <algorithm>

#include "host/audio/AudioClip.h"
#include "host/platform/Log.h"
#include "host/platform/Resources.h"
#include "host/services/Json.h"

namespace Larkspur {

namespace {
// Accepts the name or the number. Only the exact text "Music" or the number 1 selects Music;
// anything else falls back to SoundEffect.
SoundType ReadType(const host::JsonNode& node) {
    if (node.IsString()) return node.AsString() == "Music" ? SoundType::Music : SoundType::SoundEffect;
    return node.AsInt() == static_cast<int>(SoundType::Music) ? SoundType::Music : SoundType::SoundEffect;
}
}  // namespace

std::vector<SoundInfo> ParseSoundTable(std::string_view json) {
    std::vector<SoundInfo> table;
    host::JsonNode root = host::JsonNode::Parse(json);
    if (!root["sounds"].IsArray()) {
        host::Log::Error("[SoundManager] The sound table has no \"sounds\" list.");
        return table;
    }
    for (const host::JsonNode& entry : root["sounds"].AsArray()) {
        SoundInfo info;
        info.id = entry["id"].AsString();
        // Sounds are looked up by id, so an entry without one could not be asked for.
        if (info.id.empty()) {
            host::Log::Warning("[SoundManager] A sound table entry without an id was skipped.");
            continue;
        }
        std::string clip = entry["audioClip"].AsString();
        // An entry that names no clip still joins the table, with a null audioClip.
        if (!clip.empty()) info.audioClip = host::AudioClip::Load("sounds/" + clip);
        info.type = ReadType(entry["type"]);
        info.playAndLoopOnStart = entry["playAndLoopOnStart"].AsBool();
        // Checked first so that a missing volume keeps the default of 1 instead of being read as a
        // number. Given values are clamped, so 1.5 becomes 1.
        if (entry.Has("clipVolume"))
            info.clipVolume = std::clamp(static_cast<float>(entry["clipVolume"].AsDouble()), 0.0f, 1.0f);
        table.push_back(std::move(info));
    }
    return table;
}

std::vector<SoundInfo> LoadSoundTable(std::string_view assetName) {
    std::optional<std::string> text = host::Resources::LoadAsset(assetName);
    if (!text) {
        host::Log::Error("[SoundManager] The sound table asset is missing: " + std::string(assetName));
        return {};
    }
    return ParseSoundTable(*text);
}

}  // namespace Larkspur
