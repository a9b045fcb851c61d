#pragma once
// The tool's output checks: standard output is flushed after each piece and a failure (a full
// disk, a closed pipe) is reported once, so a run never claims output it did not write.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace Larkspur::Tanglewire {

// The exit status of a run whose output (standard output or a file) could not all be written.
constexpr int ExitWriteFault = 3;

// Flushes standard output; false, reported on standard error the first time, when it failed.
inline bool StandardOutputWritten() {
    static bool reported = false;
    errno = 0;
    if (std::cout.flush()) return true;
    if (!reported) {
        const int code = errno;
        std::fprintf(stderr, "standard output cannot be written%s%s\n", code != 0 ? ": " : "",
                     code != 0 ? std::strerror(code) : "");
    }
    reported = true;
    return false;
}

}  // namespace Larkspur::Tanglewire
