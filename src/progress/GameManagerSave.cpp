// The "game" record: written from the in-memory progress, read back once at creation. The game
// only ever writes well-formed records, so whatever else turns up in a file (edited by hand,
// written by a broken build) is skipped entry by entry with a warning, and the rest still loads.
#include <charconv>
#include <optional>
#include <string_view>

#include "framework/save/SaveManager.h"
#include "host/platform/Log.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

namespace {

// Only logs. Leaving the entry out is up to the caller.
void Skip(const std::string& what, const std::string& why) {
    host::Log::Warning("[GameManager] Skipped the saved " + what + ": " + why);
}

// Accepts the text only when all of it is one number that fits an int32. from_chars stops at the
// first character it cannot use, so "12x" yields 12 with `end` short of the text's end, and a
// number out of range sets `ec`. A leading space or plus sign is refused too.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "0_1_2_0" -> {0: 1, 2: 0}; nothing when the text is not whole index and status pairs.
std::optional<GameManager::LevelStatuses> ParseStatuses(const std::string& text) {
    // The loop cuts off one part per underscore and leaves the piece after the last one to the
    // push_back below it. "0_1_2_0" gives 0, 1, 2, 0, thus two pairs. An empty text gives a single
    // empty part, an odd count, and is refused.
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (size_t cut; (cut = rest.find('_')) != std::string_view::npos; rest.remove_prefix(cut + 1))
        parts.push_back(rest.substr(0, cut));
    parts.push_back(rest);
    if (parts.size() % 2 != 0) return std::nullopt;
    GameManager::LevelStatuses statuses;
    for (size_t i = 0; i < parts.size(); i += 2) {
        std::optional<std::int32_t> index = ParseInt(parts[i]), status = ParseInt(parts[i + 1]);
        if (!index || !status) return std::nullopt;
        // A status only rises, so a level listed twice keeps its better result.
        std::int32_t& stored = statuses[*index];
        // A new index starts at 0, the value of kCompleted. For "3_1_3_0" level 3 first becomes 1,
        // and then max(1, 0) keeps it there.
        stored = std::max(stored, *status);
    }
    return statuses;
}

// The inverse of ParseStatuses. The separator goes in front of each pair except the first; one
// left at the end would make the number of parts odd, and the pack's whole text would be refused
// on loading.
std::string StatusText(const GameManager::LevelStatuses& statuses) {
    std::string text;
    for (const auto& [index, status] : statuses) {
        if (!text.empty()) text += '_';
        text += std::to_string(index) + '_' + std::to_string(status);
    }
    return text;
}

}  // namespace

// The keys must match those LoadSave and its helpers read. A completed level's board is not
// written, since it left levelSaveDatas_ on completion even if it is still on show.
SaveMap GameManager::Save() {
    SaveList stars, lastCompleted, statuses, boards;
    for (const auto& [pack, count] : packNumStarsEarned_)
        stars.emplace_back(SaveMap{{"pack_id", pack}, {"num_stars_earned", count}});
    for (const auto& [pack, index] : packLastCompletedLevel_)
        lastCompleted.emplace_back(SaveMap{{"pack_id", pack}, {"last_completed_level", index}});
    for (const auto& [pack, levels] : packLevelStatuses_)
        statuses.emplace_back(SaveMap{{"pack_id", pack}, {"level_statuses", StatusText(levels)}});
    for (const auto& [id, board] : levelSaveDatas_) {
        SaveMap entry = board->Save();
        // The level id is the map's key, so it is put into the entry here; LoadLevelSaveDatas
        // skips an entry without one.
        entry.Set("id", id);
        boards.emplace_back(std::move(entry));
    }
    // Set moves each list in; a brace list would copy every board once more.
    SaveMap record;
    record.Set("num_stars_earned", std::move(stars));
    record.Set("last_completed", std::move(lastCompleted));
    record.Set("level_statuses", std::move(statuses));
    record.Set("level_save_datas", std::move(boards));
    record.Set("star_amount", starAmount_);
    record.Set("hint_amount", hintAmount_);
    record.Set("num_levels_till_ad", numLevelsTillAd_);
    return record;
}

// False sends OnSingletonAwake to its first-start values, so it is returned before a member is
// touched. Once the record is an object the answer is true, even when single entries are skipped.
// The maps should be empty on entry, or Add would report their packs as listed twice.
bool GameManager::LoadSave() {
    if (!SaveManager::Exists()) return false;
    host::JsonNode record = SaveManager::Instance()->LoadSave(*this);
    if (!record.IsValid()) return false;
    if (!record.IsObject()) {
        host::Log::Warning("[GameManager] The saved progress is not an object; the game starts fresh");
        return false;
    }
    for (const host::JsonNode& entry : record["num_stars_earned"].AsArray()) {
        std::string pack = entry["pack_id"].AsString();
        // The first entry for a pack wins, as Add changes nothing for a key it already has.
        if (!packNumStarsEarned_.Add(pack, entry["num_stars_earned"].AsInt()))
            Skip("stars of pack " + pack, "the pack is listed twice");
    }
    for (const host::JsonNode& entry : record["last_completed"].AsArray()) {
        std::string pack = entry["pack_id"].AsString();
        if (!packLastCompletedLevel_.Add(pack, entry["last_completed_level"].AsInt()))
            Skip("last completed level of pack " + pack, "the pack is listed twice");
    }
    LoadStatuses(record["level_statuses"].AsArray());
    LoadLevelSaveDatas(record["level_save_datas"].AsArray());
    starAmount_ = record["star_amount"].AsInt();
    hintAmount_ = record["hint_amount"].AsInt();
    numLevelsTillAd_ = record["num_levels_till_ad"].AsInt();
    return true;
}

void GameManager::LoadStatuses(const std::vector<host::JsonNode>& entries) {
    for (const host::JsonNode& entry : entries) {
        std::string pack = entry["pack_id"].AsString();
        std::string text = entry["level_statuses"].AsString();
        // Only packs whose text was accepted are in the map, so a good second entry still counts
        // when the first one was damaged.
        if (packLevelStatuses_.Contains(pack)) {
            Skip("level statuses of pack " + pack, "the pack is listed twice");
            continue;
        }
        std::optional<LevelStatuses> statuses = ParseStatuses(text);
        // One bad pair costs the pack all its statuses; the other packs are not affected.
        if (!statuses) {
            Skip("level statuses of pack " + pack,
                 "\"" + text + "\" is not a list of level and status pairs");
            continue;
        }
        packLevelStatuses_.Add(pack, std::move(*statuses));
    }
}

// Each board is built aside and added only after all its lines have passed, so one damaged line
// drops that board as a whole and never leaves half of it in the record. StartLevel then makes a
// new one for the level.
void GameManager::LoadLevelSaveDatas(const std::vector<host::JsonNode>& entries) {
    for (const host::JsonNode& entry : entries) {
        std::string id = entry["id"].AsString();
        if (id.empty()) {
            Skip("board of a level", "it has no level id");
            continue;
        }
        if (levelSaveDatas_.Contains(id)) {
            Skip("board of level " + id, "the level is listed twice");
            continue;
        }
        auto board = std::make_unique<LevelSaveData>();
        std::vector<std::vector<CellPos>> lines;
        std::string problem;
        for (const host::JsonNode& line : entry["placed_line_segments"].AsArray()) {
            std::vector<host::JsonNode> values = line.AsArray();
            // Two values make one cell: six give a path of three cells, while five would leave
            // half a cell and make values[i + 1] read past the end. Lines are numbered from 0 in
            // the messages, so lines.size() is this line's number here, and lines.size() - 1 once
            // it has been added below.
            if (values.size() % 2 != 0) {
                problem = "line " + std::to_string(lines.size()) + " has an odd number of values";
                break;
            }
            // The reference holds for this pass only; the next emplace_back may move the paths.
            std::vector<CellPos>& path = lines.emplace_back();
            for (size_t i = 0; i < values.size(); i += 2)
                path.emplace_back(values[i].AsInt(), values[i + 1].AsInt());
            // Beyond the level's own size is the board's to judge when the level starts.
            for (const CellPos& p : path)
                if (p.row < 0 || p.col < 0)
                    problem = "line " + std::to_string(lines.size() - 1) + " is off the grid";
            if (!problem.empty()) break;
        }
        if (!problem.empty()) {
            Skip("board of level " + id, problem);
            continue;
        }
        // No lines at all is a board the level never laid out; the level starts empty.
        if (!lines.empty()) board->placedLineSegments = std::move(lines);
        for (const host::JsonNode& hint : entry["hints"].AsArray())
            board->hintLineIndices.push_back(hint.AsInt());
        board->numMoves = entry["num_moves"].AsInt();
        levelSaveDatas_.Add(id, std::move(board));
    }
}

}  // namespace Larkspur::Tanglewire
