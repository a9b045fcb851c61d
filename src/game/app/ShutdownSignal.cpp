#include "game/app/ShutdownSignal.h"

#include <signal.h>

#include <csignal>

namespace Larkspur::Tanglewire {

namespace {
volatile std::sig_atomic_t received = 0;
void OnSignal(int) {
    received = 1;
}
}  // namespace

void ShutdownSignal::Install() {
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
