/*
 * Gathers the game manager's progress into one JSON object: the nested tables are filled first,
 * then moved into the result beside the plain counts. It only reads, so a dump does not change the
 * game.
 */
#include "game/levelplay/ProgressDump.h"

#include <nlohmann/json.hpp>

#include "host/ui/Text.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

std::string ProgressDumpJson(const GameManager& game) {
    using Json = nlohmann::ordered_json;
    Json completed = Json::object(), lastCompleted = Json::object(), boards = Json::array();
    for (const auto& [pack, statuses] : game.PackLevelStatuses()) {
        Json levels = Json::object();
        // JSON keys are strings, so level index 3 becomes the key "3".
        for (const auto& [index, status] : statuses) levels[std::to_string(index)] = status;
        completed[pack] = std::move(levels);
    }
    for (const auto& [pack, index] : game.PackLastCompletedLevel()) lastCompleted[pack] = index;
    // Just the ids are listed; the saved boards themselves stay out of the dump.
    for (const auto& entry : game.LevelSaveDatas()) boards.push_back(entry.first);
    const PackInfo* pack = game.ActivePackInfo();
    const LevelData* level = game.ActiveLevelData();

    Json out;
    out["stars"] = game.StarAmount();
    out["hints"] = game.HintAmount();
    out["hint_text"] = game.hintAmountText != nullptr ? Json(game.hintAmountText->text) : Json(nullptr);
    out["active_pack"] = pack != nullptr ? Json(pack->packId) : Json(nullptr);
    out["active_level_index"] = level != nullptr ? Json(level->LevelIndex()) : Json(nullptr);
    out["num_levels_till_ad"] = game.NumLevelsTillAd();
    out["completed"] = std::move(completed);
    out["last_completed"] = std::move(lastCompleted);
    out["boards"] = std::move(boards);
    // An indent of -1 keeps the text on one line. The replace handler swaps invalid UTF-8 for the
    // replacement character, where the default would throw.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Larkspur::Tanglewire
