#pragma once
// The device's vibrator, where it has one (the page's navigator.vibrate), and whether the device
// asks for reduced motion. Without a vibrator Vibrate does nothing.
#include <functional>

namespace host {

class Haptics {
public:
    using Vibrator = std::function<void(int milliseconds)>;
    // An empty vibrator means the device has none.
    static void Install(Vibrator vibrator, bool prefersReducedMotion);
    static bool Available();
    static bool PrefersReducedMotion();
    static void Vibrate(int milliseconds);
};

}  // namespace host
