/*
 * Keeps process-wide application state: the data folder, the quit flag, the headless flag and two
 * replaceable handlers. Quit and OpenURL hand over to their handler when one is set; otherwise
 * Quit raises a flag for others to poll and OpenURL only logs. Access has no locking.
 */
#include "host/platform/Application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/platform/Log.h"

namespace host {

namespace {
struct AppState {
    std::string dataPath;
    bool quitRequested = false;
    bool headless = false;
    Application::UrlOpener opener;
    Application::QuitHandler quitHandler;
};
// Built on first use, so it is ready even when called during another file's static initialisation.
AppState& State() {
    static AppState state;
    return state;
}
std::string DefaultDataPath() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / "Larkspur" / "Tanglewire").string();
}
}  // namespace

std::string Application::PersistentDataPath() {
    auto& s = State();
    // An empty path means not chosen yet, so setting an empty one brings the default back.
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    std::error_code ec;
    // A folder that cannot be created does not throw here, and the path is returned regardless.
    std::filesystem::create_directories(s.dataPath, ec);
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    State().dataPath = std::move(path);
}

void Application::Quit() {
    // With a handler the flag stays untouched, so IsQuitRequested does not report this quit.
    if (State().quitHandler) {
        State().quitHandler();
        return;
    }
    State().quitRequested = true;
}
void Application::SetQuitHandler(QuitHandler handler) {
    State().quitHandler = std::move(handler);
}
bool Application::IsQuitRequested() {
    return State().quitRequested;
}
void Application::ClearQuitRequest() {
    State().quitRequested = false;
}

void Application::OpenURL(const std::string& url) {
    if (State().opener) {
        State().opener(url);
        return;
    }
    Log::Info("[Application] Open link: " + url);
}

void Application::SetUrlOpener(UrlOpener opener) {
    State().opener = std::move(opener);
}

bool Application::IsHeadless() {
    return State().headless;
}
void Application::SetHeadless(bool headless) {
    State().headless = headless;
}

}  // namespace host
