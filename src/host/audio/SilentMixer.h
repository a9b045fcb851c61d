#pragma once
// The default backend: it plays nothing but keeps each voice's state in game time (host::Time),
// so a one-shot voice stops being "playing" once its clip's length has passed and a looping one
// plays until stopped, exactly as a device would.
#include <unordered_map>

#include "host/audio/Mixer.h"

namespace host {

class SilentMixer : public Mixer {
public:
    Voice Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    float Position(Voice voice) const override;

    // The volume a voice was last given; 0 for voices that are not playing (for tests).
    float VolumeOf(Voice voice) const;

private:
    struct VoiceState {
        float length = 0;
        bool loop = false;
        double startedAt = 0;
        float volume = 1;
    };
    double Elapsed(const VoiceState& v) const;
    bool Playing(const VoiceState& v) const;

    std::unordered_map<Voice, VoiceState> voices_;
    Voice next_ = 1;
};

}  // namespace host
