#include "framework/save/SaveManager.h"

#include <algorithm>
#include <cctype>

#include "framework/log/Utilities.h"
#include "framework/save/AtomicFile.h"
#include "host/platform/Application.h"
#include "host/platform/Files.h"
#include "host/platform/Log.h"

namespace Larkspur {

void SaveManager::Register(ISaveable* saveable) {
    if (saveable == nullptr) {
        host::Log::Warning("[SaveManager] Register was called without a saveable.");
        return;
    }
    saveables.push_back(saveable);
    Watch watch;
    watch.saveId = saveable->SaveId();
    if (auto* component = dynamic_cast<host::Component*>(saveable)) {
        watch.isComponent = true;
        watch.component = host::Ref<host::Component>(component);
    }
    watches_.push_back(std::move(watch));
}

host::JsonNode SaveManager::LoadSave(const ISaveable& saveable) {
    return LoadSave(saveable.SaveId());
}

host::JsonNode SaveManager::LoadSave(std::string_view saveId) {
    if (!loadedSave.IsValid()) ReadFile();
    if (!loadedSave.IsValid() || !loadedSave.Has(saveId)) return {};
    return loadedSave[saveId];
}

std::string SaveManager::SaveFilePath() const {
    return host::Application::PersistentDataPath() + "/save.json";
}

void SaveManager::ReadFile() {
    const std::string path = SaveFilePath();
    if (!host::Files::Exists(path)) return;  // first start; the next request looks again
    std::optional<std::string> text = host::Files::ReadAll(path);
    if (text && std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; }))
        return;  // an empty file counts as no file
    if (text) {
        host::JsonNode root = host::JsonNode::Parse(*text);
        if (root.IsObject()) {
            loadedSave = root;
            return;
        }
    }
    // Keep the damaged file for whoever wants to look at it, and start from the defaults.
    if (std::optional<std::string> aside = MoveFileAside(path)) {
        host::Log::Error("[SaveManager] The save file could not be read; it was moved to " + *aside +
                         " and the game starts with defaults.");
    } else {
        host::Log::Error(
            "[SaveManager] The save file could not be read and could not be moved aside; the game "
            "starts with defaults and the next save replaces it: " +
            path);
    }
}

void SaveManager::Save() {
    SaveMap file;
    for (size_t i = 0; i < saveables.size(); ++i) {
        Watch& watch = watches_[i];
        if (watch.isComponent && !watch.component) {
            if (watch.lastRecord) file.Set(watch.saveId, *watch.lastRecord);
            continue;
        }
        watch.saveId = saveables[i]->SaveId();
        SaveMap record = saveables[i]->Save();
        watch.lastRecord = record;
        file.Set(watch.saveId, std::move(record));
    }
    const std::string path = SaveFilePath();
    std::string error;
    if (!WriteFileAtomically(path, Utilities::ConvertToJsonString(file, false), error))
        host::Log::Error("[SaveManager] Could not write the save file " + path + ": " + error);
}

void SaveManager::Start() {
    host::Log::Info("Save file path: " + SaveFilePath());
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveManager::OnDestroy() {
    Save();
}

}  // namespace Larkspur
