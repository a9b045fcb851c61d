#pragma once
// Screenshots as PNG files. The picture is encoded in memory and written with every write
// checked, under a temporary name renamed into place: a full disk or a bad path is an error the
// caller reports, never a truncated file that looks like a picture.
#include <SDL.h>

#include <string>

namespace host {

// Writes `surface` as a PNG at `path`; false with `error` saying why when it could not.
bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace host
