#pragma once
// Keeps every persistent record of the game in one file, "save.json" in the persistent data
// folder: one compact JSON object whose keys are the saveables' ids, in registration order.
//
// Saveables register at creation and read their record back with LoadSave; the file is parsed on
// the first request and kept for the run. The whole file is written when the application is
// paused and when the manager is destroyed, there and then. It is also written when a saveable
// says that its record changed (RecordChanged): at the end of that frame the records are taken
// and a writer thread puts them on disk, so a crash costs no finished level and no frame waits
// for the disk. A text the file already holds is not written again.
//
// A write goes through a temporary file and a rename, so a crash or a full disk never costs the
// previous save. A file that reads but does not hold a JSON object (or nests deeper than
// host::JsonNode::kMaxDepth) is moved aside (kept as "save.json.bad-<time>") and the run starts
// with defaults. A file that cannot be read at all (permissions, an I/O error, not a regular
// file, bigger than kMaxFileBytes) stays where it is, and this run neither uses nor overwrites
// it. A save.json that is a symbolic link is written through to the file it points at.
//
// One copy of the game writes a data folder at a time (host::DataFolderLock): a second copy on
// the same folder reads the file but never writes it, and says so in the log.
//
// Records of the loaded file that no saveable wrote in this run (one destroyed before it ever
// saved, or one this scene does not have) are written back unchanged after the live records.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "framework/save/SaveValue.h"
#include "framework/save/SaveWriter.h"
#include "host/platform/DataFolderLock.h"
#include "host/scene/Ref.h"
#include "host/services/Json.h"

namespace Larkspur {

class SaveManager : public SingletonComponent<SaveManager> {
public:
    // The biggest save file read or written, in bytes: far beyond any player's progress (100,000
    // unfinished boards take a few MB), and small enough to read in a blink.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    // In registration order; only grows.
    const std::vector<ISaveable*>& Saveables() const { return saveables_; }
    // Appends; no duplicate check. Call once, at the saveable's creation, before LoadSave.
    void Register(ISaveable* saveable);

    // The record stored under the id, or an invalid node when there is no file yet or the file
    // has no such key.
    host::JsonNode LoadSave(const ISaveable& saveable);
    host::JsonNode LoadSave(std::string_view saveId);

    // The persistent data folder followed by "/save.json".
    std::string SaveFilePath() const;

    // Tells the save manager of the scene, if there is one, that a record changed (a level
    // completed, a hint used or given, a setting switched): the file is written at the end of
    // the frame, once however many records changed in it.
    static void RecordChanged();

    // False when this run leaves the file alone: another copy of the game has the data folder,
    // or the file is there but could not be read.
    bool IsSaving();
    // Whether another copy of the game has the data folder (so this one does not save).
    bool IsFolderTaken() { return !ClaimFolder(); }
    // Whether the latest save made there and then (pause, teardown) failed to write the file (a
    // full disk, say); false before any, and when this run leaves the file alone.
    bool LastSaveFailed() const { return lastSaveFailed_; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // Reads and parses the file into loadedSave_ when it holds a JSON object.
    void ReadFile();
    // Claims the data folder on first use; false when another copy has it.
    bool ClaimFolder();
    // Writes the file now (pause, teardown).
    void Save();
    // The file's whole text from the current records; nothing (after a log line) when this run
    // does not write the file.
    std::optional<std::string> BuildText(bool explainSkip);
    // False (after an error line) for a text bigger than the file may be: it would not be read back.
    bool FitsTheLimit(const std::string& text);
    // Logs what the writer thread could not write.
    void ReportBackgroundFailure();

    // Saveables that are components are watched: one destroyed before the manager (scene
    // teardown frees root by root) is never called again, and its last written record stands in.
    struct Watch {
        std::string saveId;
        bool isComponent = false;
        host::Ref<host::Component> component;
        std::optional<std::string> lastRecord;  // as JSON text
    };

    std::vector<ISaveable*> saveables_;
    std::vector<Watch> watches_;
    host::JsonNode loadedSave_;  // invalid until the first successful read
    bool readFailed_ = false;    // the file is there but unreadable: leave it alone all run
    // The loaded file's records in file order, with the text of "key":value once it was needed
    // (the loaded file never changes).
    struct KeptRecord {
        std::string key;
        host::JsonNode node;
        std::optional<std::string> text;
    };
    std::vector<KeptRecord> keptRecords_;

    bool isClaimed_ = false;  // the folder's lock was asked for
    bool isFolderOurs_ = true;
    std::shared_ptr<host::DataFolderLock> folderLock_;

    bool hasChanged_ = false;  // a record changed since the last write was handed over
    bool lastSaveFailed_ = false;
    SaveWriter::Text lastSubmitted_;  // the newest text handed to the writer thread
    SaveWriter writer_;               // last: its thread stops before anything above goes
};

}  // namespace Larkspur
