#pragma once
// File steps that never leave a half-written save behind.
#include <optional>
#include <string>
#include <string_view>

namespace Larkspur {

// What reading a whole file found: no file at all, its bytes, or an error saying why not.
struct FileRead {
    enum class Outcome { Missing, Read, Failed };
    Outcome outcome = Outcome::Missing;
    std::string text;
    std::string error;
};
FileRead ReadWholeFile(const std::string& path);

// Writes `contents` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so readers see the old file or the new one, never a mix. On failure the old file stays
// and `error` says why.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

// Renames `path` to "<path>.bad-<UTC time>" (with "-2", "-3", ... when taken); the new path, or
// nothing when it could not be moved.
std::optional<std::string> MoveFileAside(const std::string& path);

}  // namespace Larkspur
