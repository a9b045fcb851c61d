// The script driver's line parser, in process on the real game scene: any script text either
// runs or stops at a bad line with "script error: LINE: reason", and every dump it prints is one
// line of JSON. A frame budget keeps huge counts and waits short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "FuzzGame.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "host/platform/Application.h"

using Larkspur::Tanglewire::ScriptDriver;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzgame::PrepareProcess("script");
    fuzzgame::Game game;
    game.Start();
    Larkspur::Tanglewire::LogTap log;
    std::ostringstream out, err;
    {
        ScriptDriver driver(*game.scene, *game.router, game.services, log, 1.0f / 60.0f, out, err);
        int frames = 0;
        driver.frame = [&] {
            ++frames;
            game.scene->Tick(1.0f / 60.0f);
        };
        driver.stopRequested = [&] { return frames >= 240 || host::Application::IsQuitRequested(); };
        std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
        ScriptDriver::Outcome outcome = driver.Run(script);
        if (outcome == ScriptDriver::Outcome::Error && err.str().rfind("script error: ", 0) != 0)
            std::abort();
    }
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (nlohmann::json::parse(line, nullptr, false).is_discarded()) std::abort();
    host::Application::ClearQuitRequest();
    game.Stop();
    return 0;
}
