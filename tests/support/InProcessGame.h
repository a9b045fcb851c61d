#pragma once
// A fresh data folder for a whole game scene played inside the test: consent already given, so no
// location check or question gets in the way, and a headless 1080 x 1920 display.
#include <filesystem>
#include <fstream>

#include "host/platform/Application.h"
#include "host/platform/Display.h"

namespace testsupport {

inline void PrepareInProcessGame(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "save.json") << R"({"mobile_ads_manager":{"consent_status":1}})";
    host::Application::SetHeadless(true);
    host::Application::SetPersistentDataPath(folder.string());
    host::Display::Set(1080, 1920, 320);
}

}  // namespace testsupport
