/*
 * Keeps the one installed mixer in a function-local static that is never null, so Current can
 * return a plain reference.
 */
#include "host/audio/Mixer.h"

#include "host/audio/SilentMixer.h"

namespace host {

namespace {
std::unique_ptr<Mixer>& Installed() {
    static std::unique_ptr<Mixer> mixer = std::make_unique<SilentMixer>();
    return mixer;
}
}  // namespace

Mixer& Mixer::Current() {
    return *Installed();
}

void Mixer::Install(std::unique_ptr<Mixer> mixer) {
    Installed() = mixer ? std::move(mixer) : std::make_unique<SilentMixer>();
}

}  // namespace host
