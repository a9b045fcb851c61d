#pragma once
// The sound device: SDL_mixer plays WAV, OGG and MP3 clips, one mixing channel per playing voice.
// A long clip (the music) streams from its file through SDL_mixer's one music stream instead, so it
// is never decoded whole; a second long clip while the stream is taken plays on a channel.
// Clips made in memory (no file) keep playing silently for their length, as on the silent mixer.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/audio/Mixer.h"
#include "host/audio/SilentMixer.h"

struct Mix_Chunk;
struct _Mix_Music;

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

    // Clips at least this long (seconds) stream.
    static constexpr float kStreamFrom = 5.0f;
    // True while `voice` plays on the music stream.
    bool IsStreaming(Voice voice) const;

private:
    SdlMixer() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    _Mix_Music* Music(const AudioClip& clip);
    bool StartStream(const AudioClip& clip, bool loop, float volume);

    struct Playing {
        int channel = -1;  // -1: a silent voice of `silent_`, or the music stream
        bool streamed = false;
        Voice silentVoice = kNoVoice;
        double startedAt = 0;  // real seconds
        float length = 0;
        bool loop = false;
    };
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, _Mix_Music*> musics_;
    Voice streamOwner_ = kNoVoice;  // the voice the music stream last started
    std::unordered_map<Voice, Playing> voices_;
    std::vector<Voice> channelOwner_;  // the voice each channel last started
    SilentMixer silent_;
    Voice next_ = 1;
    bool audioStarted_ = false;
    bool deviceOpen_ = false;
};

}  // namespace host
