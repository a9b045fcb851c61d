/*
 * Passes each call on to the page's audio object, with the voice number as the only link between
 * the two sides. Start picks the number and the other methods hand it back; playing state and
 * position are asked of the page each time, not kept here.
 */
#include "host/web/WebMixer.h"

#include <emscripten.h>

#include "host/audio/AudioClip.h"

// The voices live in Module.twPage.audio (tanglewire-page.js).
// clang-format off
EM_JS(void, tw_web_audio_start, (int voice, const char* path, double length, int frequency, int loop, double volume), {
    Module.twPage.audio.start(voice, UTF8ToString(path), length, frequency, loop !== 0, volume);
});
EM_JS(void, tw_web_audio_stop, (int voice), { Module.twPage.audio.stop(voice); });
EM_JS(void, tw_web_audio_volume, (int voice, double volume), { Module.twPage.audio.volume(voice, volume); });
EM_JS(int, tw_web_audio_playing, (int voice), { return Module.twPage.audio.playing(voice) ? 1 : 0; });
EM_JS(double, tw_web_audio_position, (int voice), { return Module.twPage.audio.position(voice); });
// clang-format on

namespace host {

Mixer::Voice WebMixer::Start(const AudioClip& clip, bool loop, float volume) {
    // A clip with no length never reaches the page and uses up no number.
    if (clip.Length() <= 0) return kNoVoice;
    // Numbers count up and are not handed out again when a voice stops, so an old handle does not
    // come to mean a newer sound.
    Voice voice = next_++;
    tw_web_audio_start(static_cast<int>(voice), clip.Path().c_str(), clip.Length(), clip.Frequency(),
                       loop ? 1 : 0, volume);
    return voice;
}

void WebMixer::Stop(Voice voice) {
    tw_web_audio_stop(static_cast<int>(voice));
}

void WebMixer::SetVolume(Voice voice, float volume) {
    tw_web_audio_volume(static_cast<int>(voice), volume);
}

bool WebMixer::IsPlaying(Voice voice) const {
    return tw_web_audio_playing(static_cast<int>(voice)) != 0;
}

float WebMixer::Position(Voice voice) const {
    return static_cast<float>(tw_web_audio_position(static_cast<int>(voice)));
}

}  // namespace host
