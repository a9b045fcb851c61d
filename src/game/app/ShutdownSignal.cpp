#include "game/app/ShutdownSignal.h"

#include <semaphore.h>
#include <signal.h>

#include <csignal>
#include <thread>

#include "host/platform/Platform.h"

namespace Larkspur::Tanglewire {

namespace {
volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t watched = 0;
sem_t arrived;

void OnSignal(int) {
    received = 1;
    if (watched != 0) sem_post(&arrived);  // async-signal-safe, unlike waking the loop itself
}

// A window's loop may rest for a long while; this thread, asleep until a signal comes, wakes it
// so that it ends at once.
void WakeTheLoopOnSignal() {
    if (sem_init(&arrived, 0, 0) != 0) return;
    try {
        std::thread([] {
            while (sem_wait(&arrived) != 0) {
            }
            host::Platform::Wake();
        }).detach();
        watched = 1;
    } catch (...) {
        // No thread: the loop still sees the flag when it next wakes.
    }
}
}  // namespace

void ShutdownSignal::Install() {
#if !TW_SINGLE_THREADED
    WakeTheLoopOnSignal();
#endif
    // No SA_RESTART: a script read from a terminal stops waiting for its next line at once.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool ShutdownSignal::Received() {
    return received != 0;
}

}  // namespace Larkspur::Tanglewire
