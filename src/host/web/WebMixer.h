#pragma once
// Sound through the page's Web Audio: each clip's file is decoded once by the browser, voices are
// buffer sources with their own gain. Browsers start audio only after a touch, and the music's file
// arrives only after the first frame (the page fetches it then); until then voices keep time
// silently and join in where they have got to, so the game's timing depends on neither.
#include "host/audio/Mixer.h"

namespace host {

class WebMixer final : public Mixer {
public:
    Voice Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    float Position(Voice voice) const override;

private:
    Voice next_ = 1;
};

}  // namespace host
