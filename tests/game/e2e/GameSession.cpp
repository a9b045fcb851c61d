/*
 * Drives the built game as a child process for the end-to-end tests: script lines go in through
 * one pipe and JSON answers come back through another. A session owns a data folder that lasts
 * over its runs, so a second run sees what the first one saved. Run sends the script, polls in
 * real time where a line asks for a popup, collects the answers in order, and reads the exit
 * status and error text once the game has ended. The script builders turn level files into draw
 * commands, so tests can play real solutions.
 */
#include "game/e2e/GameSession.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which the JSON parsing in the callers then
// turns into a null or a test failure.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each path is a flat list of numbers taken in pairs, one pair for each cell. A missing or
// unreadable level fails the test and gives no paths, so the caller draws nothing.
std::vector<std::vector<int>> SolutionPaths(const std::string& pack, int number) {
    // Level 1 becomes 001.txt. Sixteen bytes hold any int with the extension and the closing zero.
    char name[16];
    std::snprintf(name, sizeof name, "%03d.txt", number);
    std::ifstream in(fs::path(TW_ASSETS_DIR) / "levels" / pack / name);
    std::string id, body;
    std::getline(in, id);
    // The first line is the id and not JSON. The zero delimiter makes this call take all the rest,
    // line breaks included.
    std::getline(in, body, '\0');
    auto level = nlohmann::json::parse(body, nullptr, false);
    if (level.is_discarded() || !level.contains("line_coords")) {
        ADD_FAILURE() << "no solution in level " << pack << "/" << name;
        return {};
    }
    return level["line_coords"].get<std::vector<std::vector<int>>>();
}

}  // namespace

std::vector<std::string> GameRun::LogTexts() const {
    std::vector<std::string> out;
    // Polling dumps are not in the list, but Run has moved their log lines into the next script
    // dump, so their texts are found here too.
    for (const auto& d : dumps)
        if (d.contains("log"))  // not the lines of `rect`
            for (const auto& line : d["log"]) out.push_back(line["text"].get<std::string>());
    return out;
}

bool GameRun::Logged(const std::string& text) const {
    for (const auto& t : LogTexts())
        if (t == text) return true;
    return false;
}

GameSession::GameSession() {
    // There is a current test only while one is running, so a session must be made inside a test
    // body or fixture, not as a global.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base_ = fs::path(TW_BINARY_DIR) / "e2e" / (std::string(info->test_suite_name()) + "." + info->name());
    data_ = base_ / "data";
    // This also removes the scripts and error files of an earlier run. A second session in the
    // same test empties the folder of the first.
    fs::remove_all(base_);
    fs::create_directories(data_);
}

namespace {

// The game reads its script from a pipe, so the next line can wait for what it printed.
class GameProcess {
public:
    GameProcess(const std::string& command) {
        int in[2], out[2];
        // Without pipes pid_ stays -1, NextDump gives null and Finish returns -1, so the run shows
        // up as failed.
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // The child drops its spare ends. If it kept the write end of its own input, it would
            // never see the end of the script.
            close(in[0]), close(in[1]), close(out[0]), close(out[1]);
            // The shell is needed because the command sets environment variables and redirects the
            // error output.
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // Reached only if exec fails. _exit skips the exit handlers and buffered output copied
            // from the test process.
            _exit(127);
        }
        // The parent must let go of the child's ends; with out[1] still open here, reading would
        // not end when the game does.
        close(in[0]), close(out[1]);
        toGame_ = in[1];
        fromGame_ = fdopen(out[0], "r");
    }

    void Send(const std::string& line) {
        std::string text = line + "\n";
        // A game that already quit closes its end; the rest of the script is simply dropped.
        if (toGame_ >= 0 && write(toGame_, text.data(), text.size()) < 0) Close();
        // Only these two commands are counted as having an answer. They count even after the game
        // has gone, so a reader must also stop when NextDump gives null.
        if (line == "dump" || line.rfind("rect ", 0) == 0) ++pending_;
    }

    // The next dump line, or null once the game has ended.
    std::optional<nlohmann::json> NextDump() {
        char* line = nullptr;
        size_t size = 0;
        std::optional<nlohmann::json> found;
        // Blocks until the game prints a line or closes its output, so call it only when an answer
        // is due.
        while (fromGame_ != nullptr && getline(&line, &size, fromGame_) > 0) {
            // Other printed lines are skipped; an answer starts with a brace.
            if (line[0] != '{') continue;
            auto dump = nlohmann::json::parse(line, nullptr, false);
            if (dump.is_discarded())
                ADD_FAILURE() << "dump is not JSON: " << line;
            else
                found = std::move(dump);
            break;
        }
        // getline allocates and grows this buffer, and it must be freed even when nothing was
        // read.
        free(line);
        if (found) --pending_;
        return found;
    }

    int pending() const { return pending_; }

    // The script's end is closed first so the game can finish, and the output before waiting, so a
    // game that is still printing cannot block on a full pipe. A start that failed or a death by
    // signal gives -1.
    int Finish() {
        Close();
        if (fromGame_ != nullptr) fclose(fromGame_);
        fromGame_ = nullptr;
        int raw = 0;
        if (pid_ <= 0 || waitpid(pid_, &raw, 0) != pid_) return -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

private:
    void Close() {
        if (toGame_ >= 0) close(toGame_);
        // The -1 marks the pipe as closed, as both Send and Finish may come here.
        toGame_ = -1;
    }

    pid_t pid_ = -1;
    int toGame_ = -1;
    FILE* fromGame_ = nullptr;
    int pending_ = 0;
};

bool PopupOpen(const nlohmann::json& dump, const std::string& id) {
    for (const auto& p : dump["popups"])
        if (p == id) return true;
    return false;
}

}  // namespace

GameRun GameSession::Run(const std::string& script, const std::string& extraArgs) const {
    // Counted over the whole test process, so the script and error files of several runs in one
    // folder do not overwrite each other.
    static int runs = 0;
    const fs::path errPath = base_ / ("err" + std::to_string(++runs) + ".txt");
    std::ofstream(base_ / ("script" + std::to_string(runs) + ".txt")) << script;
    // Timing does not matter here: a coarse step keeps the runs short under the sanitizers.
    // Every fourth frame is also drawn by a fresh drawer, which must agree with the kept pieces.
    const std::string command = "TW_FULL_WALK_CHECK=4 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                                std::string(TW_GAME_BINARY) +
                                "' --headless --quiet --dt 0.05 --seed 11 --data-dir '" + data_.string() +
                                "' " + extraArgs + " --script - 2> '" + errPath.string() + "'";
    // Writing to a game that has quit would otherwise kill the test process; ignored, the write
    // fails and Send closes the pipe.
    std::signal(SIGPIPE, SIG_IGN);
    GameProcess game(command);
    GameRun run;
    // Log lines taken by the polling dumps go to the next dump of the script.
    nlohmann::json carried = nlohmann::json::array();
    auto keep = [&](nlohmann::json dump) {
        if (dump.contains("name")) {  // a rect line: kept in order, carrying no log
            run.dumps.push_back(std::move(dump));
            return;
        }
        // Older lines are already in `carried`, so adding this dump's own behind them keeps the
        // log in the order it was printed.
        for (auto& line : dump["log"]) carried.push_back(std::move(line));
        dump["log"] = std::exchange(carried, nlohmann::json::array());
        run.dumps.push_back(std::move(dump));
    };
    // Reads until every answer asked for has come, or no more can be read.
    auto drain = [&] {
        while (game.pending() > 0)
            if (auto dump = game.NextDump())
                keep(std::move(*dump));
            else
                break;
    };
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kAwaitPopup, 0) != 0) {
            // Answers are not read here; they wait in the pipe until the next drain.
            game.Send(line);
            continue;
        }
        // Some answers come from outside in real time (the location check): poll for them.
        const std::string id = line.substr(kAwaitPopup.size());
        // Answers to the script's own dumps must be taken first, or the loop below would mistake
        // one for its probe.
        drain();
        bool open = false;
        // At most 600 tries with a pause of 20 ms each, so about 12 seconds of sleep and the
        // game's own time on top.
        for (int tries = 0; tries < 600 && !open; ++tries) {
            game.Send("frames 2");
            game.Send("dump");
            auto probe = game.NextDump();
            if (!probe) break;
            open = PopupOpen(*probe, id);
            // The probe is not added to the run's dumps, so a test's indices count only what its
            // script asked for; its log lines are kept for the next one.
            for (auto& entry : (*probe)["log"]) carried.push_back(std::move(entry));
            if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!open) ADD_FAILURE() << "the popup " << id << " never opened";
    }
    game.Send("");
    // Must come before Finish, which closes the output and would lose unread answers.
    drain();
    run.status = game.Finish();
    run.err = Slurp(errPath);
    // Checked in every run, so a drawing mismatch fails whichever test met it.
    EXPECT_EQ(run.err.find("differs from a full walk"), std::string::npos) << run.err;
    return run;
}

// Gives null when there is no save or it does not parse. Call it after Run, when the game is no
// longer writing.
nlohmann::json GameSession::SaveFile() const {
    auto save = nlohmann::json::parse(Slurp(data_ / "save.json"), nullptr, false);
    return save.is_discarded() ? nlohmann::json() : save;
}

nlohmann::json Field(const nlohmann::json& dump, const std::string& pointer) {
    const nlohmann::json::json_pointer p(pointer);
    // The check comes first because reading a missing step of a const value is not allowed; a dump
    // without a board gives null for "/board/level_id".
    return dump.contains(p) ? dump[p] : nlohmann::json();
}

std::string AcceptConsent(const std::string& button) {
    // The popup takes its buttons once it has faded in.
    return std::string(kAwaitPopup) + "consent\nwait 1\nclick " + button + "\nwait 1\n";
}

std::string OpenLevel(const std::string& pack, int number) {
    return "click play_button\nwait 1\nclick pack_" + pack + "\nwait 1\nclick level_" +
           std::to_string(number) + "\nwait 1\n";
}

std::string DrawLines(const std::string& pack, int number, size_t count) {
    // A path of 0,0,0,1,0,2 becomes "draw 0,0 0,1 0,2". A count above the number of paths draws
    // them all.
    std::string out;
    const auto paths = SolutionPaths(pack, number);
    for (size_t i = 0; i < paths.size() && i < count; ++i) {
        out += "draw";
        // Testing k + 1 keeps an empty path from wrapping below zero and leaves out an odd number
        // at the end.
        for (size_t k = 0; k + 1 < paths[i].size(); k += 2)
            out += " " + std::to_string(paths[i][k]) + "," + std::to_string(paths[i][k + 1]);
        out += "\n";
    }
    return out;
}

std::string SolveLevel(const std::string& pack, int number) {
    // The largest size_t never limits the loop, so every path is drawn.
    return DrawLines(pack, number, SIZE_MAX);
}

}  // namespace e2e
