#pragma once
// Ctrl-C (or SIGTERM) during `generate`: the first one asks the run to stop after the levels in
// progress, so it can say what it finished; a second one ends it at once (files are written under
// a temporary name and renamed, so even then no file is left part-written).
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace Larkspur::Tanglewire {

class Interrupt {
public:
    // Catches SIGINT and SIGTERM from now on, unless they are ignored (a run started in the
    // background of a script keeps ignoring Ctrl-C, as it should).
    static void Catch() {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESETHAND;  // no SA_RESTART: a blocked open or write returns at once
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGINT, SIGTERM}) {
            struct sigaction old {};
            if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
            sigaction(signal, &action, nullptr);
        }
    }
    static bool Requested() { return signal_.load() != 0; }
    // Ends the process as the signal would have (status 130 for Ctrl-C in a shell).
    [[noreturn]] static void EndRun() {
        const int signal = signal_.load();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        std::_Exit(128 + signal);
    }

private:
    static void OnSignal(int signal) {
        signal_.store(signal);
        static const char note[] = "\ngenerate: stopping (once more to stop at once)\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, note, sizeof note - 1);
    }
    static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
    static inline std::atomic<int> signal_{0};
};

}  // namespace Larkspur::Tanglewire
