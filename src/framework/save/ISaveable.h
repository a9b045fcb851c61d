#pragma once
// A component with persistent state: it registers with the SaveManager when it is created, reads
// its record back through SaveManager::LoadSave, and hands over its current record on every save.
#include <string>

#include "framework/save/SaveValue.h"

namespace Larkspur {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    // Key of the record at the top level of the save file; unique among the saveables.
    virtual std::string SaveId() const = 0;
    // The current record, built fresh for the writer.
    virtual SaveMap Save() = 0;
};

}  // namespace Larkspur
