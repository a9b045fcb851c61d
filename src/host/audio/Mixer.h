#pragma once
// The audio backend behind every AudioSource. A voice is one playing instance of a clip; the
// mixer owns its voices and hands out ids. All calls come from the main thread.
//
// The default mixer is silent and keeps time in game time (see SilentMixer.h), so headless runs
// and tests behave exactly as a real device would, minus the sound. A window build installs a
// device backend at start-up with Mixer::Install.
#include <cstdint>
#include <memory>

namespace host {

class AudioClip;

class Mixer {
public:
    using Voice = uint32_t;
    static constexpr Voice kNoVoice = 0;

    virtual ~Mixer() = default;

    // Starts `clip` from its beginning at once, at `volume` (0..1), looping until stopped when
    // `loop` is set. Returns kNoVoice when the clip cannot be played (the backend logs why).
    virtual Voice Start(const AudioClip& clip, bool loop, float volume) = 0;
    // Stops a voice at once. Unknown and finished voices are ignored.
    virtual void Stop(Voice voice) = 0;
    // Changes a playing voice's volume (0..1).
    virtual void SetVolume(Voice voice, float volume) = 0;
    // False once a non-looping voice has played to its end, after Stop, and for unknown voices.
    virtual bool IsPlaying(Voice voice) const = 0;
    // Seconds into the clip (wrapping for a looping voice); 0 for voices that are not playing.
    virtual float Position(Voice voice) const = 0;

    // The installed backend; the silent one until another is installed.
    static Mixer& Current();
    // Replaces the backend (nullptr: back to the silent one). Voices of the old backend are gone,
    // so install before anything plays.
    static void Install(std::unique_ptr<Mixer> mixer);
};

}  // namespace host
