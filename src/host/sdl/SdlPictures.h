#pragma once
// The desktop's fonts and offscreen pictures for runs without a window: SDL_ttf's faces measure
// and draw text exactly as the window does, and SDL_image writes the PNG files.
#include <memory>

#include "host/render/Picture.h"

namespace host {

class SdlFonts;

class SdlPictures final : public PictureMaker {
public:
    SdlPictures();
    ~SdlPictures() override;
    SdlPictures(const SdlPictures&) = delete;
    SdlPictures& operator=(const SdlPictures&) = delete;

    const TextMeasure* Text() const override;
    std::unique_ptr<Picture> NewPicture(int width, int height) const override;

private:
    std::unique_ptr<SdlFonts> fonts_;
};

}  // namespace host
