#pragma once
// A parsed JSON value as a save value, so a record read from the file can be written back as it
// was: object keys keep their document order, whole numbers stay integers.
#include "framework/save/SaveValue.h"
#include "host/services/Json.h"

namespace Larkspur {

// An invalid node gives null.
SaveValue SaveValueFromJson(const host::JsonNode& node);

}  // namespace Larkspur
