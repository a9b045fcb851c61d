#include "framework/save/SaveManager.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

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
    saveables_.push_back(saveable);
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
    if (!loadedSave_.IsValid()) ReadFile();
    if (!loadedSave_.IsValid() || !loadedSave_.Has(saveId)) return {};
    return loadedSave_[saveId];
}

std::string SaveManager::SaveFilePath() const {
    return host::Application::PersistentDataPath() + "/save.json";
}

void SaveManager::RecordChanged() {
    if (Exists()) Instance()->hasChanged_ = true;
}

bool SaveManager::IsSaving() {
    return ClaimFolder() && !readFailed_;
}

bool SaveManager::ClaimFolder() {
    if (isClaimed_) return isFolderOurs_;
    isClaimed_ = true;
    const std::string folder = host::Application::PersistentDataPath();
    host::DataFolderLock::Claim claim = host::DataFolderLock::Take(folder);
    switch (claim.outcome) {
        case host::DataFolderLock::Outcome::Held:
            folderLock_ = std::move(claim.lock);
            // Nobody else writes here now, so temporaries of a writer that was killed can go.
            if (claim.first) RemoveLeftoverTemporaries(SaveFilePath());
            break;
        case host::DataFolderLock::Outcome::Elsewhere:
            // Waiting for the other copy would leave this one hanging with no window and no
            // word; playing without saving lets the player see and close one of them.
            isFolderOurs_ = false;
            host::Log::Warning("[SaveManager] Another copy of the game is using the data folder " + folder +
                               "; this copy does not save its progress.");
            break;
        case host::DataFolderLock::Outcome::Failed:
            host::Log::Warning("[SaveManager] The data folder " + folder + " could not be locked (" +
                               claim.error + "); saving goes ahead without the lock.");
            break;
    }
    return isFolderOurs_;
}

void SaveManager::ReadFile() {
    if (readFailed_) return;
    const std::string path = SaveFilePath();
    FileRead read = ReadWholeFile(path, kMaxFileBytes);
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
        loadedSave_ = root;
        writer_.SetWritten(std::make_shared<const std::string>(std::move(read.text)));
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

std::optional<std::string> SaveManager::BuildText(bool explainSkip) {
    const std::string path = SaveFilePath();
    if (!loadedSave_.IsValid()) ReadFile();
    if (readFailed_) {
        if (explainSkip)
            host::Log::Warning("[SaveManager] The save file " + path +
                               " is not written in this run: it could not be read.");
        return std::nullopt;
    }
    if (!ClaimFolder()) {
        if (explainSkip)
            host::Log::Warning("[SaveManager] The save file " + path +
                               " is not written in this run: another copy of the game has its folder.");
        return std::nullopt;
    }
    // Each record's text, by save id in registration order (an id given twice keeps its first
    // place and its last record).
    std::vector<std::pair<std::string, std::string>> records;
    auto put = [&records](const std::string& id, const std::string& text) {
        for (auto& [key, value] : records)
            if (key == id) {
                value = text;
                return;
            }
        records.emplace_back(id, text);
    };
    for (size_t i = 0; i < saveables_.size(); ++i) {
        Watch& watch = watches_[i];
        if (watch.isComponent && !watch.component) {
            if (watch.lastRecord) put(watch.saveId, *watch.lastRecord);
            continue;
        }
        watch.saveId = saveables_[i]->SaveId();
        watch.lastRecord = Utilities::ConvertToJsonString(saveables_[i]->Save(), false);
        put(watch.saveId, *watch.lastRecord);
    }
    std::string text = "{";
    for (const auto& [id, record] : records) {
        if (text.size() > 1) text += ',';
        text += Utilities::ConvertToJsonString(SaveValue(id), false) + ':' + record;
    }
    // Records nobody wrote in this run (their owner is gone, or not part of this scene) stay as
    // the file had them. Each one's text is made once, when first needed: a file of 100,000 of
    // them costs one pass, and a record that a saveable writes costs nothing.
    if (loadedSave_.IsValid() && keptRecords_.empty())
        for (auto& [key, node] : loadedSave_.Members())
            keptRecords_.push_back({std::move(key), std::move(node), {}});
    for (KeptRecord& kept : keptRecords_) {
        if (std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.first == kept.key; }))
            continue;
        if (!kept.text)
            kept.text = Utilities::ConvertToJsonString(SaveValue(kept.key), false) + ":" +
                        Utilities::ConvertToJsonString(SaveValueFromJson(kept.node), false);
        if (text.size() > 1) text += ',';
        text += *kept.text;
    }
    text += '}';
    return text;
}

bool SaveManager::FitsTheLimit(const std::string& text) {
    if (text.size() <= kMaxFileBytes) return true;
    host::Log::Error("[SaveManager] The save file " + SaveFilePath() + " is not written: its " +
                     std::to_string(text.size()) + " bytes are more than the " +
                     std::to_string(kMaxFileBytes) + " it may hold, and the file keeps the last save.");
    return false;
}

void SaveManager::Save() {
    ReportBackgroundFailure();
    hasChanged_ = false;
    std::optional<std::string> text = BuildText(true);
    if (!text) return;
    if (!FitsTheLimit(*text)) {
        lastSaveFailed_ = true;
        return;
    }
    lastSubmitted_.reset();
    std::string error;
    const std::string path = SaveFilePath();
    lastSaveFailed_ = !writer_.WriteNow(path, std::make_shared<const std::string>(std::move(*text)), error);
    if (lastSaveFailed_)
        host::Log::Error("[SaveManager] Could not write the save file " + path + ": " + error);
}

void SaveManager::ReportBackgroundFailure() {
    std::optional<std::string> failure = writer_.TakeFailure();
    if (!failure) return;
    lastSubmitted_.reset();  // so the same records are tried again
    host::Log::Error("[SaveManager] Could not write the save file " + SaveFilePath() + ": " + *failure);
}

void SaveManager::Start() {
    host::Log::Info("Save file path: " + SaveFilePath());
}

void SaveManager::LateUpdate() {
    ReportBackgroundFailure();
    if (!hasChanged_) return;
    hasChanged_ = false;
    std::optional<std::string> text = BuildText(false);
    if (!text || !FitsTheLimit(*text)) return;
    SaveWriter::Text written = writer_.Written();
    if ((written && *written == *text) || (lastSubmitted_ && *lastSubmitted_ == *text)) return;
    lastSubmitted_ = std::make_shared<const std::string>(std::move(*text));
    writer_.Submit(SaveFilePath(), lastSubmitted_);
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveManager::OnDestroy() {
    Save();
}

}  // namespace Larkspur
