/*
 * Puts a backend's services into the process-wide holders for as long as an InstalledServices
 * lives, and passes wake-ups to the handler the backend registered.
 */
#include "host/platform/Platform.h"

#include <atomic>

#include "host/audio/Mixer.h"
#include "host/platform/Display.h"
#include "host/render/TextMeasure.h"

namespace host {

namespace {
std::atomic<Platform::WakeFn> wakeHandler{nullptr};
}

void Platform::Wake() {
    // Loaded once, so a handler cleared by another thread between test and call cannot become a
    // null call.
    if (WakeFn fn = wakeHandler.load(std::memory_order_acquire)) fn();
}

void Platform::SetWakeHandler(WakeFn handler) {
    wakeHandler.store(handler, std::memory_order_release);
}

InstalledServices::InstalledServices(PlatformServices services) {
    Display::Set(services.width, services.height, services.dpi);
    // Must follow Display::Set, which resets the area to the full display.
    if (services.safeArea) Display::SetSafeArea(*services.safeArea);
    TextMeasure::Install(services.textMeasure);
    // A missing device leaves the silent mixer, which keeps sounds' time all the same.
    if (services.mixer) Mixer::Install(std::move(services.mixer));
    Application::SetUrlOpener(std::move(services.openLink));
    Application::SetQuitHandler(std::move(services.quit));
    Haptics::Install(std::move(services.vibrate), services.prefersReducedMotion);
    if (!services.dataFolder.empty()) Application::SetPersistentDataPath(std::move(services.dataFolder));
}

// The display and the data path are not touched here and keep their last values.
InstalledServices::~InstalledServices() {
    Application::SetQuitHandler(nullptr);
    Haptics::Install(nullptr, false);
    Application::SetUrlOpener(nullptr);
    Mixer::Install(nullptr);
    TextMeasure::Install(nullptr);
}

}  // namespace host
