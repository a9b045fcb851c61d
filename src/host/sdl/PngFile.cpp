#include "host/sdl/PngFile.h"

#include <SDL_image.h>

#include "host/platform/Files.h"

namespace host {

namespace {

// A write-only stream that appends to a string (SDL has none that grows).
SDL_RWops* StringWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    // The encoder may ask where it is, but never moves: only a seek to the end succeeds.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        const Sint64 target = whence == RW_SEEK_SET ? offset : size + offset;
        return target == size ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (surface == nullptr) {
        error = "there is no picture";
        return false;
    }
    std::string bytes;
    SDL_RWops* out = StringWriter(bytes);  // closed by the encoder, whatever happens
    if (out == nullptr || IMG_SavePNG_RW(surface, out, 1) != 0) {
        error = SDL_GetError();
        return false;
    }
    return Files::WriteWhole(path, bytes, error);
}

}  // namespace host
