// A window run with no display to show it on stops at once with a line that says what to do,
// instead of playing on unseen: with no display set, and with one that cannot be reached.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string err;
};

// The game as `make run` starts it, with `display` as its whole view of a display: no window
// driver named, and the sound device left alone.
Result RunWindowed(const std::string& display) {
    const fs::path dir = testsupport::ScratchDir("no_display");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The display libraries keep a little memory when they fail to connect: theirs, not ours.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + display +
                            " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 20 '" +
                            std::string(TW_GAME_BINARY) + "' --frames 30 --data-dir '" +
                            (dir / "data").string() + "' > /dev/null 2> '" + (dir / "err.txt").string() + "'";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(dir / "err.txt");
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

TEST(NoDisplay, AWindowRunWithoutADisplayExitsWithOneAndSaysWhatToDo) {
    struct Case {
        const char* display;  // environment given to the run
        const char* reason;   // the backend's line names what it found
    };
    const Case cases[] = {{"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                          {"DISPLAY=:999", "cannot reach the X display :999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const Result r = RunWindowed(c.display);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(std::string("No display to open a window on: ") + c.reason), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("no window could be opened"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    }
}

}  // namespace
