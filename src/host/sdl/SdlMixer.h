#pragma once
// The sound device: SDL_mixer plays WAV and OGG clips, one mixing channel per playing voice.
// Clips made in memory (no file) keep playing silently for their length, as on the silent mixer.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/audio/Mixer.h"
#include "host/audio/SilentMixer.h"

struct Mix_Chunk;

namespace host {

class SdlMixer : public Mixer {
public:
    // Opens the audio device; nothing, with a warning, when there is none.
    static std::unique_ptr<SdlMixer> Open();
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    Voice Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    float Position(Voice voice) const override;

private:
    SdlMixer() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);

    struct Playing {
        int channel = -1;  // -1: a silent voice of `silent_`
        Voice silentVoice = kNoVoice;
        double startedAt = 0;  // real seconds
        float length = 0;
        bool loop = false;
    };
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<Voice, Playing> voices_;
    std::vector<Voice> channelOwner_;  // the voice each channel last started
    SilentMixer silent_;
    Voice next_ = 1;
    bool audioStarted_ = false;
    bool deviceOpen_ = false;
};

}  // namespace host
