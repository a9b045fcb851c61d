// Compiled into every test program: each test process gets a persistent data folder of its own,
// so parallel tests never read or overwrite each other's save.json. Removed at exit.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "host/platform/Application.h"

namespace {

struct ProcessDataFolder {
    std::filesystem::path folder;
    ProcessDataFolder() {
        folder =
            std::filesystem::path(TW_BINARY_DIR) / "test-data" / ("process-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        host::Application::SetPersistentDataPath(folder.string());
    }
    ~ProcessDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

ProcessDataFolder processDataFolder;

}  // namespace
