#include "framework/save/SaveManager.h"

#include <algorithm>
#include <cctype>

#include "framework/log/Utilities.h"
#include "framework/save/AtomicFile.h"
#include "framework/save/SaveValueFromJson.h"
#include "host/platform/Application.h"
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
    if (readFailed_) return;
    const std::string path = SaveFilePath();
    FileRead read = ReadWholeFile(path);
    if (read.outcome == FileRead::Outcome::Missing) return;  // first start; the next request looks again
    if (read.outcome == FileRead::Outcome::Failed) {
        // The bytes may be fine and only out of reach for now: keep them where they are, and keep
        // this run's defaults from landing on top of them.
        readFailed_ = true;
        host::Log::Error("[SaveManager] The save file " + path + " could not be read (" + read.error +
                         "); the game runs with defaults and leaves the file as it is.");
        return;
    }
    const std::string& text = read.text;
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
        return;  // an empty file counts as no file
    host::JsonNode root = host::JsonNode::Parse(text);
    if (root.IsObject()) {
        loadedSave = root;
        return;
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
    const std::string path = SaveFilePath();
    if (!loadedSave.IsValid()) ReadFile();
    if (readFailed_) {
        host::Log::Warning("[SaveManager] The save file " + path +
                           " is not written in this run: it could not be read.");
        return;
    }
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
    // Records nobody wrote in this run (their owner is gone, or not part of this scene) stay as
    // the file had them.
    if (loadedSave.IsValid())
        for (const std::string& key : loadedSave.Keys())
            if (!file.Contains(key)) file.Set(key, SaveValueFromJson(loadedSave[key]));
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
