/*
 * Shares one set of fonts between text measuring and the offscreen pictures it makes.
 */
#include "host/sdl/SdlPictures.h"

#include <SDL.h>

#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"

namespace host {

SdlPictures::SdlPictures() : fonts_(std::make_unique<SdlFonts>()) {}

SdlPictures::~SdlPictures() {
    // The fonts must close while SDL is still up.
    fonts_.reset();
    SDL_Quit();  // what SDL_ttf and SDL_image left behind
}

// Null when no font was loaded.
const TextMeasure* SdlPictures::Text() const {
    return fonts_->IsLoaded() ? fonts_.get() : nullptr;
}

std::unique_ptr<Picture> SdlPictures::NewPicture(int width, int height) const {
    return std::make_unique<OffscreenRenderer>(width, height, *fonts_);
}

}  // namespace host
