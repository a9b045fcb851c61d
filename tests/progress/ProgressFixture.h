#pragma once
// The level flow on a headless scene: a save manager on a per-test data folder, the game event
// manager (past its first frame), a popup manager with recording "level_complete" and
// "not_enough_hints" popups, a real board, and GameManager over a small catalogue:
//   pack "p1": 50 levels "p1_1" ... "p1_50"; pack "p2": 3 levels "p2_1" ... "p2_3", opened by 10 stars.
// Every level is 4 rows of 3 cells with one line per row, so it has 4 lines and is solved by
// drawing each row. Restart() destroys the scene (which writes the save) and builds it again.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board/GameGrid.h"
#include "framework/popups/Popup.h"
#include "host/scene/Scene.h"
#include "host/services/PushService.h"
#include "host/ui/Button.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Text.h"
#include "progress/GameManager.h"
#include "support/LogCapture.h"

namespace progresstest {

using Larkspur::Tanglewire::CellPos;
using Larkspur::Tanglewire::GameGrid;
using Larkspur::Tanglewire::GameManager;
using Larkspur::Tanglewire::LevelData;
using Larkspur::Tanglewire::LevelSaveData;
using Larkspur::Tanglewire::PackInfo;

// Keeps what every showing was opened with.
struct RecordingPopup : Larkspur::Popup {
    std::vector<std::vector<std::any>> showings;

protected:
    void OnShowing(const std::vector<std::any>& inData) override { showings.push_back(inData); }
};

class ProgressTest : public ::testing::Test {
protected:
    using Configure = std::function<void(GameManager&)>;

    ProgressTest();
    ~ProgressTest() override;

    // Builds the scene; `configure` sets GameManager's fields before it is created. Built again, it
    // starts over as a new player (the earlier scene's save is thrown away).
    void Build(const Configure& configure = {});
    // Ends the scene (which writes the save) and builds it again on that save.
    void Restart(const Configure& configure = {});
    // Ends the scene; the next Build reads whatever save is there then.
    void Stop();
    // Writes save.json before the scene is built.
    void WriteSaveFile(const std::string& text) const;
    std::string SaveFileText() const;
    // The record GameManager would write now, as the save file has it.
    std::string RecordJson() const;

    PackInfo& Pack(int pack) const;  // 0 "p1", 1 "p2"
    LevelData& Level(int pack, int index) const;
    void Start(int pack, int index);
    // Sends the completion as the board does.
    void SendCompletion(int moves);
    // The same, then closes the popup unanswered and lets it fade.
    void Complete(int moves);
    // Press on the first cell, one move per following cell, release on the last.
    void Draw(std::initializer_list<CellPos> cells);
    void DrawRow(int row) { Draw({{row, 0}, {row, 1}, {row, 2}}); }
    // Closes the open "level_complete" popup with an action.
    void Answer(const std::string& action);
    void Frames(int count);
    // The data of the last "level_complete" showing.
    const std::vector<std::any>& LastCompletion() const;

    // Set before Build: adds a screen manager with the four screens, which shows "main" at start.
    bool withScreens = false;
    std::string CurrentScreen() const;

    void BuildScene(const Configure& configure);

    std::filesystem::path folder;
    testsupport::LogCapture log;
    std::shared_ptr<host::PushService> push;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;
    GameManager* game = nullptr;
    GameGrid* board = nullptr;
    RecordingPopup* completePopup = nullptr;
    RecordingPopup* noHintsPopup = nullptr;
    host::Text* hintText = nullptr;
    host::Button* prevButton = nullptr;
    host::Button* nextButton = nullptr;
    int levelsStarted = 0;   // "LevelStarted" events since the last build
    int starsIncreased = 0;  // "StarsIncreased" events since the last build
};

}  // namespace progresstest
