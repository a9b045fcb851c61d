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
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlMixer> SdlMixer::Open() {
    std::unique_ptr<SdlMixer> m(new SdlMixer());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[SdlMixer] No audio: ") + SDL_GetError());
        return nullptr;
    }
    m->audioStarted_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("[SdlMixer] No audio device: ") + Mix_GetError());
        return nullptr;
    }
    m->deviceOpen_ = true;
    m->channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), kNoVoice);
    return m;
}

SdlMixer::~SdlMixer() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_)
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Mix_Chunk* SdlMixer::Chunk(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.Path()); it != chunks_.end()) return it->second;
    // Mix_LoadWAV reads OGG as well as WAV.
    Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
    if (chunk == nullptr) Log::Error("[SdlMixer] Could not load " + clip.Path() + ": " + Mix_GetError());
    chunks_[clip.Path()] = chunk;
    return chunk;
}

Mixer::Voice SdlMixer::Start(const AudioClip& clip, bool loop, float volume) {
    Playing p;
    p.startedAt = Time::RealtimeSinceStartup();
    p.length = clip.Length();
    p.loop = loop;
    if (clip.Path().empty()) {
        p.silentVoice = silent_.Start(clip, loop, volume);
        if (p.silentVoice == kNoVoice) return kNoVoice;
    } else {
        Mix_Chunk* chunk = Chunk(clip);
        if (chunk == nullptr) return kNoVoice;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {  // every channel busy: make room and try again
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
    Voice v = next_++;
    if (p.channel >= 0) channelOwner_[static_cast<size_t>(p.channel)] = v;
    voices_[v] = p;
    return v;
}

void SdlMixer::Stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.channel < 0)
        silent_.Stop(it->second.silentVoice);
    else if (channelOwner_[static_cast<size_t>(it->second.channel)] == voice)
        Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void SdlMixer::SetVolume(Voice voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.channel < 0)
        silent_.SetVolume(it->second.silentVoice, volume);
    else if (IsPlaying(voice))
        Mix_Volume(it->second.channel, MixVolume(volume));
}

bool SdlMixer::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Playing& p = it->second;
    if (p.channel < 0) return silent_.IsPlaying(p.silentVoice);
    // A channel that a later voice took over no longer plays this one.
    return channelOwner_[static_cast<size_t>(p.channel)] == voice && Mix_Playing(p.channel) != 0;
}

float SdlMixer::Position(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !IsPlaying(voice)) return 0;
    const Playing& p = it->second;
    if (p.channel < 0) return silent_.Position(p.silentVoice);
    auto elapsed = static_cast<float>(Time::RealtimeSinceStartup() - p.startedAt);
    if (p.loop && p.length > 0) return std::fmod(elapsed, p.length);
    return std::min(elapsed, p.length);
}

}  // namespace host
