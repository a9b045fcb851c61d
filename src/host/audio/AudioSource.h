#pragma once
// A component that plays one clip through the installed Mixer: set `clip` and `loop`, then Play
// or PlayDelayed. Stopping the node (deactivation or destruction) stops the sound.
#include <memory>

#include "host/audio/Mixer.h"
#include "host/scene/Component.h"

namespace host {

class AudioClip;

class AudioSource : public Component {
public:
    // Read at the next Play; changing them does not touch a sound already playing.
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;

    // 0..1; applied at once to a playing sound.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // Starts the clip from its beginning (restarting it when it already plays).
    void Play();
    // Starts it after `seconds` of game time; 0 or less plays at once.
    void PlayDelayed(float seconds);
    void Stop();
    // True from Play (or PlayDelayed, while waiting) until the clip ends or Stop.
    bool IsPlaying() const;
    // Seconds into the playing clip; 0 when nothing plays yet.
    float Time() const;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartNow();

    float volume_ = 1;
    Mixer::Voice voice_ = Mixer::kNoVoice;
    // A delayed play waits here until its game time comes, then starts in Update.
    bool pending_ = false;
    double startAt_ = 0;
};

}  // namespace host
