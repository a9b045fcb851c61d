#pragma once
// Runs the built game binary headless on a script, in a data folder of its own, and hands
// back its exit status and every dump line parsed.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

// A script line of the helper, not of the game: poll a few frames at a time, in real time,
// until the popup named after it is open.
inline const std::string kAwaitPopup = "#await-popup ";

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> dumps;  // and the lines of `rect` commands, in script order
    std::string err;

    // Every log text of every dump, in order.
    std::vector<std::string> LogTexts() const;
    bool Logged(const std::string& text) const;
};

class GameSession {
public:
    // The data folder is named after the running test and emptied first.
    GameSession();

    GameRun Run(const std::string& script, const std::string& extraArgs = "") const;
    nlohmann::json SaveFile() const;
    const std::filesystem::path& DataDir() const { return data_; }

private:
    std::filesystem::path base_, data_;
};

// The value at a JSON pointer such as "/progress/stars", or null when any step is missing, so a
// section that is not there fails one check instead of the whole test.
nlohmann::json Field(const nlohmann::json& dump, const std::string& pointer);

// The first start: wait for the location check to fail (offline: Unknown) and the question, then choose.
std::string AcceptConsent(const std::string& button = "consent_personalized_button");
// From the home screen through the bundles and the pack to level `number` (from 1).
std::string OpenLevel(const std::string& pack, int number);
// One `draw` per line of the level's solution, in order: solved with moves = lines.
std::string SolveLevel(const std::string& pack, int number);
// The first `count` lines of the solution only.
std::string DrawLines(const std::string& pack, int number, size_t count);
// The day's solution (YYYY-MM-DD) as `draw` commands, from the level this process makes for the
// date. The game binary makes its own; the board completes only if the two are the same level.
std::string SolveDaily(const std::string& date);

}  // namespace e2e
