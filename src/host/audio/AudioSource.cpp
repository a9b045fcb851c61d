/*
 * Drives at most one mixer voice per component. A play request first drops the old voice, then
 * either starts a new one at once or records a game time that Update checks until it has come.
 * Stop clears both the waiting flag and the voice, so disabling or destroying the component also
 * cancels a delayed start.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>

#include "host/audio/AudioClip.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"

namespace host {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ != Mixer::kNoVoice) Mixer::Current().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("[AudioSource] Cannot play a disabled audio source: " + GetNode().Name());
        return;
    }
    // Runs before the clip check, so a play without a clip still silences the old sound.
    Stop();
    if (!clip) {
        Log::Warning("[AudioSource] No clip to play on " + GetNode().Name());
        return;
    }
    if (seconds > 0) {
        pending_ = true;
        startAt_ = host::Time::Now() + seconds;
        return;
    }
    StartNow();
}

void AudioSource::StartNow() {
    pending_ = false;
    if (clip) voice_ = Mixer::Current().Start(*clip, loop, volume_);
}

void AudioSource::Stop() {
    pending_ = false;
    if (voice_ != Mixer::kNoVoice) Mixer::Current().Stop(voice_);
    voice_ = Mixer::kNoVoice;
}

bool AudioSource::IsPlaying() const {
    // voice_ keeps its id after a one-shot clip ends, so the mixer has to be asked as well.
    return pending_ || (voice_ != Mixer::kNoVoice && Mixer::Current().IsPlaying(voice_));
}

float AudioSource::Time() const {
    return voice_ != Mixer::kNoVoice ? Mixer::Current().Position(voice_) : 0.0f;
}

void AudioSource::Update() {
    if (!pending_) return;
    if (host::Time::Now() >= startAt_)
        StartNow();
    else
        FrameRequests::At(startAt_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace host
