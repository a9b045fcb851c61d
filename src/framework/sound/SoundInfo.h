#pragma once
// The sound table: which clip each sound id plays, under which switch, how loud, and whether it
// starts looping with the manager. Design-time data, loaded from the settings asset "sounds"
// (assets/settings/sounds.json):
//
//   {"sounds": [{"id": "music", "audioClip": "music.mp3", "type": 1,
//                "playAndLoopOnStart": true, "clipVolume": 0.5}, ...]}
//
// "audioClip" names a file under assets/sounds/; "type" is 0 (SoundEffect) or 1 (Music), or the
// name. Missing fields take the defaults below.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host

namespace Larkspur {

enum class SoundType : int32_t { SoundEffect = 0, Music = 1 };

struct SoundInfo {
    std::string id;
    std::shared_ptr<const host::AudioClip> audioClip;
    SoundType type = SoundType::SoundEffect;
    bool playAndLoopOnStart = false;
    float clipVolume = 1;  // 0..1
};

// One sound being played: a copy of its table entry and the source playing it.
struct PlayingSound {
    SoundInfo soundInfo;
    host::Ref<host::AudioSource> audioSource;
};

// The table in the settings asset `assetName`; entries that cannot be used are skipped with a
// warning, and a missing asset gives an empty table with an error.
std::vector<SoundInfo> LoadSoundTable(std::string_view assetName = "sounds");
// The same from JSON text.
std::vector<SoundInfo> ParseSoundTable(std::string_view json);

}  // namespace Larkspur
