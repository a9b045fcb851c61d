#pragma once
// File steps that never leave a half-written save behind.
#include <cstddef>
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
// Reads a regular file (through a symbolic link too) of at most maxBytes. Anything else at the
// path (a named pipe, a device, a folder) and a bigger file are failures, found without reading
// or waiting: opening a pipe that nobody writes would otherwise block for ever.
FileRead ReadWholeFile(const std::string& path, size_t maxBytes);

// Writes `contents` to a temporary file of this writer's own beside the file, flushes it to disk
// and renames it over the file, so readers see the old file or the new one, never a mix, and two
// writers never share a temporary. When `path` is a symbolic link, the file it points at is the
// one replaced (the link stays); a link to anything but a regular file or a missing one in an
// existing folder is refused. On failure the old file stays and `error` says why.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

// Removes temporaries that writers of `path` left behind when they were killed mid-write. Only
// safe while no other writer can be at work (the data folder's lock is held).
void RemoveLeftoverTemporaries(const std::string& path);

// Renames `path` to "<path>.bad-<UTC time>" (with "-2", "-3", ... when taken); the new path, or
// nothing when it could not be moved.
std::optional<std::string> MoveFileAside(const std::string& path);

}  // namespace Larkspur
