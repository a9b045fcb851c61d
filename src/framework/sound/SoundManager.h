#pragma once
// Plays sound effects and music by id from the sound table. Two switches, music and effects,
// decide what may play; they are saved under "sound_manager". Every sound gets its own short-lived
// "sound_<id>" object under the manager: a one-shot's object goes in the first frame after it ends,
// a looping one's when it is stopped.
//
// Engine order: creation (registers, reads the switches), Start (starts the sounds marked to
// loop from the start), then every frame the finished one-shots are cleared away.
#include <string>
#include <string_view>
#include <vector>

#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "framework/sound/SoundInfo.h"

namespace Larkspur {

class SoundManager : public SingletonComponent<SoundManager>, public ISaveable {
public:
    // Set by the scene builder (LoadSoundTable). Left empty, the manager loads the table from the
    // settings asset named by soundTableAsset when it is created; an empty name loads nothing.
    std::vector<SoundInfo> soundInfos;
    std::string soundTableAsset = "sounds";

    bool IsMusicOn() const { return isMusicOn_; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn_; }

    void Play(std::string_view id) { Play(id, false, 0); }
    // playDelay in seconds of game time; 0 or less plays at once.
    void Play(std::string_view id, bool loop, float playDelay);
    void Stop(std::string_view id);
    void Stop(SoundType type);
    void SetSoundTypeOnOff(SoundType type, bool isOn);

    std::string SaveId() const override { return "sound_manager"; }
    SaveMap Save() override;
    // Whether a record was found.
    bool LoadSave();

    // {"music_on":bool,"effects_on":bool,"playing":[ids of the sounds playing now]}.
    std::string StatusJson() const;

    const std::vector<PlayingSound>& PlayingAudioSources() const { return playingAudioSources_; }
    const std::vector<PlayingSound>& LoopingAudioSources() const { return loopingAudioSources_; }

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void Update() override;

private:
    // Stops and removes every entry of both lists that `matches`, one-shots first.
    template <class Predicate>
    void StopWhere(Predicate matches);

    std::vector<PlayingSound> playingAudioSources_;
    std::vector<PlayingSound> loopingAudioSources_;
    bool isMusicOn_ = true;
    bool isSoundEffectsOn_ = true;
};

}  // namespace Larkspur
