/*
 * Plays clips through SDL_mixer and gives each successful start a voice number. A clip without a
 * path goes to silent_, a long one streams as music if the stream is free, and the rest play from
 * memory on a channel. voices_ remembers which way a voice went, while channelOwner_ and
 * streamOwner_ name the latest voice on each channel and on the stream. Calls on an older voice
 * check the owner first, so they can't disturb the sound that replaced it.
 */
#include "host/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "host/audio/AudioClip.h"
#include "host/platform/Log.h"
#include "host/time/Clock.h"

namespace host {

namespace {
constexpr int kInitialChannels = 16;
// Clamps to 0..1 and scales to SDL_mixer's range of 0 to 128, so 0.5 becomes 64.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// Each flag is set as soon as its stage succeeds. An early return destroys m, and the destructor
// then undoes just the stages that were reached.
std::unique_ptr<SdlMixer> SdlMixer::Open() {
    std::unique_ptr<SdlMixer> m(new SdlMixer());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[SdlMixer] No audio: ") + SDL_GetError());
        return nullptr;
    }
    m->audioStarted_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("[SdlMixer] No audio device: ") + Mix_GetError());
        return nullptr;
    }
    m->deviceOpen_ = true;
    m->channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), kNoVoice);
    return m;
}

// Playback stops before the chunks and music it reads are freed, and these are freed before the
// device closes. Null entries are loads that failed.
SdlMixer::~SdlMixer() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_)
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        for (auto& [path, music] : musics_)
            if (music != nullptr) Mix_FreeMusic(music);
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Loads the clip whole and keeps it by path until the mixer is destroyed. A failure is kept as
// null, so a bad path is logged once and not tried again.
Mix_Chunk* SdlMixer::Chunk(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.Path()); it != chunks_.end()) return it->second;
    // Mix_LoadWAV reads OGG as well as WAV.
    Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
    if (chunk == nullptr) Log::Error("[SdlMixer] Could not load " + clip.Path() + ": " + Mix_GetError());
    chunks_[clip.Path()] = chunk;
    return chunk;
}

Mix_Music* SdlMixer::Music(const AudioClip& clip) {
    if (auto it = musics_.find(clip.Path()); it != musics_.end()) return it->second;
    // Opens the file and reads its header; the samples are decoded as they play.
    Mix_Music* music = Mix_LoadMUS(clip.Path().c_str());
    if (music == nullptr) Log::Error("[SdlMixer] Could not stream " + clip.Path() + ": " + Mix_GetError());
    musics_[clip.Path()] = music;
    return music;
}

// SDL_mixer has a single music stream, so a second long clip is refused while the first still
// plays. False is not a final failure: Start then tries the clip on a channel.
bool SdlMixer::StartStream(const AudioClip& clip, bool loop, float volume) {
    if (clip.Length() < kStreamFrom || IsPlaying(streamOwner_)) return false;
    Mix_Music* music = Music(clip);
    // SDL_mixer counts plays: -1 loops for ever, 1 plays once.
    if (music == nullptr || Mix_PlayMusic(music, loop ? -1 : 1) != 0) return false;
    Mix_VolumeMusic(MixVolume(volume));
    return true;
}

// A voice number is taken only once playback has begun, so the failure paths return kNoVoice and
// leave nothing in voices_.
Mixer::Voice SdlMixer::Start(const AudioClip& clip, bool loop, float volume) {
    Playing p;
    p.startedAt = Time::RealtimeSinceStartup();
    p.length = clip.Length();
    p.loop = loop;
    if (clip.Path().empty()) {
        p.silentVoice = silent_.Start(clip, loop, volume);
        if (p.silentVoice == kNoVoice) return kNoVoice;
    } else if (StartStream(clip, loop, volume)) {
        p.streamed = true;
    } else {
        Mix_Chunk* chunk = Chunk(clip);
        if (chunk == nullptr) return kNoVoice;
        // Unlike music, channels count repeats: 0 plays once and -1 loops for ever.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {  // every channel busy: make room and try again
            // An argument of -1 only asks for the current count. Doubling it, say from 16 to 32,
            // keeps the sounds already playing, and the new slots start without an owner.
            int now = Mix_AllocateChannels(-1);
            channelOwner_.resize(static_cast<size_t>(Mix_AllocateChannels(now * 2)), kNoVoice);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) {
            Log::Error(std::string("[SdlMixer] Could not play ") + clip.Name() + ": " + Mix_GetError());
            return kNoVoice;
        }
        Mix_Volume(channel, MixVolume(volume));
        if (static_cast<size_t>(channel) >= channelOwner_.size())
            channelOwner_.resize(static_cast<size_t>(channel) + 1, kNoVoice);
        p.channel = channel;
    }
    // One-shots that ended are never stopped by anyone; forget them now and then.
    if (voices_.size() > 256) std::erase_if(voices_, [this](const auto& kv) { return !IsPlaying(kv.first); });
    // Numbers count upwards and aren't reused when a voice ends, so an old handle doesn't turn
    // into a newer sound.
    Voice v = next_++;
    // Taking the slot also makes any earlier voice on this channel count as ended.
    if (p.channel >= 0) channelOwner_[static_cast<size_t>(p.channel)] = v;
    if (p.streamed) streamOwner_ = v;
    voices_[v] = p;
    return v;
}

// Unknown or forgotten voices are ignored. The channel or stream is halted only if this voice
// still owns it. streamOwner_ may keep the erased number, which IsPlaying reports as not playing,
// so the stream is free again.
void SdlMixer::Stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.streamed) {
        if (streamOwner_ == voice) Mix_HaltMusic();
    } else if (it->second.channel < 0) {
        silent_.Stop(it->second.silentVoice);
    } else if (channelOwner_[static_cast<size_t>(it->second.channel)] == voice) {
        Mix_HaltChannel(it->second.channel);
    }
    voices_.erase(it);
}

// The IsPlaying checks keep an ended voice from changing the volume of whatever uses its channel
// or the stream now.
void SdlMixer::SetVolume(Voice voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.streamed) {
        if (IsPlaying(voice)) Mix_VolumeMusic(MixVolume(volume));
    } else if (it->second.channel < 0) {
        silent_.SetVolume(it->second.silentVoice, volume);
    } else if (IsPlaying(voice)) {
        Mix_Volume(it->second.channel, MixVolume(volume));
    }
}

// The streamed test must come first, because a streamed voice has no channel either and would
// otherwise be looked up in silent_.
bool SdlMixer::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Playing& p = it->second;
    if (p.streamed) return streamOwner_ == voice && Mix_PlayingMusic() != 0;
    if (p.channel < 0) return silent_.IsPlaying(p.silentVoice);
    // A channel that a later voice took over no longer plays this one.
    return channelOwner_[static_cast<size_t>(p.channel)] == voice && Mix_Playing(p.channel) != 0;
}

bool SdlMixer::IsStreaming(Voice voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.streamed && IsPlaying(voice);
}

// Worked out from the clock time since the start rather than asked of SDL_mixer. A looping clip of
// 2.5 seconds is at 1.0 after 6 seconds; one that plays once stops at its length. The length test
// keeps fmod from dividing by zero.
float SdlMixer::Position(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !IsPlaying(voice)) return 0;
    const Playing& p = it->second;
    if (p.channel < 0 && !p.streamed) return silent_.Position(p.silentVoice);
    auto elapsed = static_cast<float>(Time::RealtimeSinceStartup() - p.startedAt);
    if (p.loop && p.length > 0) return std::fmod(elapsed, p.length);
    return std::min(elapsed, p.length);
}

}  // namespace host
