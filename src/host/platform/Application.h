#pragma once
// The application as the game sees it: where its data lives, quitting, and opening links.
#include <functional>
#include <string>

namespace host {

class Application {
public:
    // The persistent data folder; by default $XDG_DATA_HOME/Larkspur/Tanglewire
    // (~/.local/share/Larkspur/Tanglewire). Created on first use.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Asks the front end to end the run (it shuts down in order at the end of the frame). Where
    // a quit handler is set (a front end that cannot end, as a page cannot close itself), Quit
    // calls it instead and no quit is requested.
    static void Quit();
    using QuitHandler = std::function<void()>;
    static void SetQuitHandler(QuitHandler handler);
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    // Opens an address in the desktop's browser through the opener the front end installed;
    // without one the address is only logged.
    static void OpenURL(const std::string& url);
    using UrlOpener = std::function<void(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);

    // Whether the game is running without a window (tests, the script driver).
    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace host
