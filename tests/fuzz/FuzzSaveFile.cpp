// The save reader with all three records: a fuzzed save.json, the real game scene on it, a few
// frames, a pause. Whatever the file held, the file written then parses, and every record of a
// file that did parse is still there; records the game does not own come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "FuzzGame.h"
#include "host/services/Json.h"

namespace {

const std::set<std::string> kOwned = {"game", "sound_manager", "mobile_ads_manager"};

nlohmann::ordered_json ReadSave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str(), nullptr, false);
}

void Check(const nlohmann::ordered_json& written, const nlohmann::ordered_json& input, bool inputIsSave) {
    if (written.is_discarded() || !written.is_object()) std::abort();  // the file no longer loads
    for (const std::string& id : kOwned)
        if (!written.contains(id)) std::abort();
    if (!inputIsSave) return;
    for (const auto& [key, value] : input.items()) {
        if (!written.contains(key)) std::abort();                           // a record was dropped
        if (kOwned.count(key) == 0 && written[key] != value) std::abort();  // or changed
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzzgame::PrepareProcess("save-file");
    const std::string path = folder + "/save.json";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary) << text;

    // Only a document our reader also takes as an object is a save whose records must survive.
    const auto input = nlohmann::ordered_json::parse(text, nullptr, false);
    const bool inputIsSave =
        !input.is_discarded() && input.is_object() && host::JsonNode::Parse(text).IsObject();

    fuzzgame::Game game;
    game.Start();
    for (int i = 0; i < 3; ++i) game.scene->Tick(1.0f / 60.0f);
    game.scene->ApplicationPause(true);
    Check(ReadSave(path), input, inputIsSave);
    game.Stop();
    Check(ReadSave(path), input, inputIsSave);
    return 0;
}
