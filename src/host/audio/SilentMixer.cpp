/*
 * Simulates playback by comparing game time with each voice's start time. Start records a voice,
 * and the queries work out its state through Elapsed and Playing, so nothing needs updating every
 * frame. An ended one-shot stays in the table until the next Start or its own Stop, but already
 * reads as not playing.
 */
#include "host/audio/SilentMixer.h"

#include <algorithm>
#include <cmath>

#include "host/audio/AudioClip.h"
#include "host/time/Clock.h"

namespace host {

Mixer::Voice SilentMixer::Start(const AudioClip& clip, bool loop, float volume) {
    // Finished one-shots are never asked about again; drop them so the table stays small.
    std::erase_if(voices_, [this](const auto& entry) { return !Playing(entry.second); });
    Voice id = next_++;
    // When the counter wraps round, 0 is skipped because it means "no voice".
    if (next_ == kNoVoice) next_ = 1;
    voices_[id] = VoiceState{clip.Length(), loop, Time::Now(), std::clamp(volume, 0.0f, 1.0f)};
    return id;
}

void SilentMixer::Stop(Voice voice) {
    voices_.erase(voice);
}

void SilentMixer::SetVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

double SilentMixer::Elapsed(const VoiceState& v) const {
    // A new scene resets game time; voices from before it count as just started.
    return std::max(0.0, Time::Now() - v.startedAt);
}

bool SilentMixer::Playing(const VoiceState& v) const {
    // An empty clip never plays, even when looping, which also keeps Position from dividing by a
    // zero length.
    if (v.length <= 0) return false;
    return v.loop || Elapsed(v) < v.length;
}

bool SilentMixer::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Playing(it->second);
}

float SilentMixer::Position(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Playing(it->second)) return 0;
    const VoiceState& v = it->second;
    double t = Elapsed(v);
    // Five seconds into a 2-second clip, a looping voice is at 1.
    return static_cast<float>(v.loop ? std::fmod(t, static_cast<double>(v.length)) : t);
}

float SilentMixer::VolumeOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Playing(it->second) ? it->second.volume : 0.0f;
}

}  // namespace host
