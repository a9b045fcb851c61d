/*
 * Turns the command line into a running game; bad usage exits with 2 and help with 0 before the
 * signal handling or a GameRun is set up.
 */
#include "game/app/App.h"

#include <iostream>

#include "game/app/GameRun.h"
#include "game/app/ShutdownSignal.h"

namespace Larkspur::Tanglewire {

int RunApp(int argc, char** argv) {
    AppOptions options;
    std::string error;
    // With an argc of 0 there is no program name to skip.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!ParseAppOptions(args, options, error)) {
        std::cerr << "tanglewire: " << error << '\n' << AppUsage();
        return 2;
    }
    if (options.help) {
        std::cout << AppUsage();
        return 0;
    }
    ShutdownSignal::Install();
    GameRun run(options);
    return run.Start();
}

}  // namespace Larkspur::Tanglewire
