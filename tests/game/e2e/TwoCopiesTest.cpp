// Two copies of the game started at once on one data folder, both playing and saving as fast as
// they can, while the file is read over and over: every read finds a whole save (never an empty
// or spliced one), one copy keeps the folder and all its progress ends up there, and the other
// one says that it does not save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/e2e/GameSession.h"
#include "game/e2e/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// As fast as it can be read, into the same buffer each time: a save caught half written shows.
void ReadInto(const fs::path& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    char buffer[1 << 16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
}

std::vector<json> Dumps(const fs::path& out) {
    std::vector<json> dumps;
    std::istringstream lines(Slurp(out));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) dumps.push_back(json::parse(line, nullptr, false));
    return dumps;
}

bool Logged(const json& dump, const std::string& start) {
    for (const json& line : dump["log"])
        if (line["text"].get<std::string>().starts_with(start)) return true;
    return false;
}

TEST(EndToEnd, TwoCopiesOnOneFolderNeverSpliceTheSaveOrLoseTheProgressOfTheOneThatSaves) {
    const fs::path base = fs::path(TW_BINARY_DIR) / "e2e" / "EndToEnd.TwoCopiesOnOneFolder";
    const fs::path data = base / "data";
    fs::remove_all(base);
    fs::create_directories(data);
    // A record of an older version makes every write long enough to be caught half done.
    std::ofstream(data / "save.json")
        << R"({"mobile_ads_manager":{"consent_status":1},"kept":")" + std::string(200000, 'k') + "\"}";

    // A burst of saves, each of a new text (a setting switched, then the pause that writes the
    // file there and then), then a level finished.
    std::string saves;
    for (int i = 0; i < 100; ++i) saves += "click music_toggle\nframes 2\npause\nresume\n";
    std::ofstream(base / "script.txt")
        << "wait 1\ndump\nclick settings_button\nwait 1\n" + saves + "click settings_close_button\nwait 1\n" +
               e2e::OpenLevel("warm_up", 1) + e2e::SolveLevel("warm_up", 1) + "wait 1\ndump\nquit\n";

    std::atomic<bool> running{true};
    int reads = 0;
    std::vector<std::string> broken;
    std::thread reader([&] {
        // A whole file ends where it should; every so often one is parsed through as well.
        std::string text;
        while (running) {
            ReadInto(data / "save.json", text);
            bool whole = text.size() > 200000 && text.front() == '{' && text.back() == '}';
            if (whole && ++reads % 16 == 0) {
                const json save = json::parse(text, nullptr, false);
                whole = save.is_object() && save.contains("mobile_ads_manager");
            }
            if (!whole) broken.push_back(text.substr(0, 200));
        }
    });
    e2e::HeadlessRun first(data, base / "script.txt", base / "first.txt");
    e2e::HeadlessRun second(data, base / "script.txt", base / "second.txt");
    const bool firstOk = first.KillAfter(std::chrono::seconds(120));
    const bool secondOk = second.KillAfter(std::chrono::seconds(120));
    running = false;
    reader.join();
    ASSERT_TRUE(firstOk);
    ASSERT_TRUE(secondOk);

    EXPECT_GT(reads, 100);
    EXPECT_EQ(broken.size(), 0u) << "of " << reads << " reads, for example one that starts \""
                                 << (broken.empty() ? "" : broken[0]) << "\"";

    const std::vector<json> a = Dumps(base / "first.txt"), b = Dumps(base / "second.txt");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    const std::string taken = "[SaveManager] Another copy of the game is using the data folder ";
    EXPECT_NE(Logged(a[0], taken), Logged(b[0], taken)) << "exactly one copy keeps the folder";

    // What the copy that kept the folder did is all there, and none of its writes failed (a
    // shared temporary renamed away by the other copy fails them).
    const json& saver = Logged(a[0], taken) ? b[1] : a[1];
    EXPECT_FALSE(Logged(saver, "[SaveManager] Could not write the save file")) << saver["log"];
    EXPECT_EQ(saver["progress"]["stars"], 1);
    EXPECT_EQ(saver["sound"]["music_on"], true);
    const json save = json::parse(Slurp(data / "save.json"));
    EXPECT_EQ(save["game"]["star_amount"], 1) << save["game"];
    EXPECT_EQ(save["game"]["last_completed"],
              json::parse(R"([{"pack_id":"warm_up","last_completed_level":0}])"));
    EXPECT_EQ(save["sound_manager"]["is_music_on"], true);
    EXPECT_EQ(save["mobile_ads_manager"]["consent_status"], 1);
    EXPECT_EQ(save["kept"].get<std::string>().size(), 200000u);
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "save.json" || name == "tanglewire.lock") << name;
    }
}

}  // namespace
