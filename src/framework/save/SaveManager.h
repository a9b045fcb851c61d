#pragma once
// Keeps every persistent record of the game in one file, "save.json" in the persistent data
// folder: one compact JSON object whose keys are the saveables' ids, in registration order.
//
// Saveables register at creation and read their record back with LoadSave; the file is parsed on
// the first request and kept for the run. The whole file is written when the application is
// paused and when the manager is destroyed, and at no other time.
//
// A write goes through a temporary file and a rename, so a crash or a full disk never costs the
// previous save. A file that reads but does not hold a JSON object is moved aside (kept as
// "save.json.bad-<time>") and the run starts with defaults. A file that cannot be read at all
// (permissions, an I/O error) stays where it is, and this run neither uses nor overwrites it.
//
// Records of the loaded file that no saveable wrote in this run (one destroyed before it ever
// saved, or one this scene does not have) are written back unchanged after the live records.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "framework/save/SaveValue.h"
#include "host/scene/Ref.h"
#include "host/services/Json.h"

namespace Larkspur {

class SaveManager : public SingletonComponent<SaveManager> {
public:
    // In registration order; only grows.
    const std::vector<ISaveable*>& Saveables() const { return saveables; }
    // Appends; no duplicate check. Call once, at the saveable's creation, before LoadSave.
    void Register(ISaveable* saveable);

    // The record stored under the id, or an invalid node when there is no file yet or the file
    // has no such key.
    host::JsonNode LoadSave(const ISaveable& saveable);
    host::JsonNode LoadSave(std::string_view saveId);

    // The persistent data folder followed by "/save.json".
    std::string SaveFilePath() const;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // Reads and parses the file into loadedSave when it holds a JSON object.
    void ReadFile();
    void Save();

    // Saveables that are components are watched: one destroyed before the manager (scene
    // teardown frees root by root) is never called again, and its last written record stands in.
    struct Watch {
        std::string saveId;
        bool isComponent = false;
        host::Ref<host::Component> component;
        std::optional<SaveMap> lastRecord;
    };

    std::vector<ISaveable*> saveables;
    std::vector<Watch> watches_;
    host::JsonNode loadedSave;  // invalid until the first successful read
    bool readFailed_ = false;   // the file is there but unreadable: leave it alone all run
};

}  // namespace Larkspur
