/*
 * Holds the wake function in an atomic; Wake loads it once, so clearing it meanwhile cannot cause
 * a null call.
 */
#include "host/platform/Platform.h"

#include <atomic>

namespace host {

namespace {
std::atomic<Platform::WakeFn> wakeHandler{nullptr};
}

void Platform::Wake() {
    if (WakeFn fn = wakeHandler.load(std::memory_order_acquire)) fn();
}

void Platform::SetWakeHandler(WakeFn handler) { wakeHandler.store(handler, std::memory_order_release); }

}  // namespace host
