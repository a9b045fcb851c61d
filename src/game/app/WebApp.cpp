// The game's front end in the browser page: the page passes its query parameters as the same
// options the desktop binary takes, checked the same way, and the run starts as every run does,
// once the page has put the kept save back (another tab may have to hand it over first). The run
// lives as long as the page: the browser drives its frames after main returns.
#include <iostream>
#include <memory>

#include "game/app/App.h"
#include "game/app/GameRun.h"
#include "host/web/WebPlatform.h"

namespace Larkspur::Tanglewire {

int RunApp(int argc, char** argv) {
    static std::unique_ptr<GameRun> run;
    AppOptions options;
    std::string error;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!ParseAppOptions(args, options, error)) {
        // The same words the desktop binary exits with, on the page instead of "Loading…".
        std::cerr << "tanglewire: " << error << '\n';
        host::WebPlatform::ReportStartError("tanglewire: " + error);
        return 2;
    }
    run = std::make_unique<GameRun>(std::move(options));
    host::WebPlatform::WhenSaveReady([] { run->Start(); });
    return 0;
}

}  // namespace Larkspur::Tanglewire
