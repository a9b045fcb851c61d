#pragma once
// The backend without a window or an audio device: a fixed display, a loop of fixed steps as fast
// as the machine runs them, silent sound in game time, links only logged, and screenshots painted
// in memory. It keeps the draw list a window would draw, so it knows which frames change the
// picture, and repaints a screenshot only where the picture changed since the last one.
#include <memory>
#include <vector>

#include "host/platform/Platform.h"
#include "host/render/DrawList.h"
#include "host/render/SceneDrawer.h"

namespace host {

class Picture;
class PictureMaker;

class HeadlessPlatform final : public Platform {
public:
    // `pictures` brings the fonts (for layout too) and paints the screenshots.
    HeadlessPlatform(const PlatformSettings& settings, std::unique_ptr<PictureMaker> pictures);
    ~HeadlessPlatform() override;

    PlatformServices TakeServices() override;
    bool HasWindow() const override { return false; }
    void Run(Scene& scene, PointerRouter& router, const LoopSettings& loop, FrameClient& client) override;
    bool Present(Scene& scene) override;
    void ResizeDisplay(int width, int height) override;
    bool Screenshot(Scene& scene, const std::string& path) override;

private:
    void NoteDamage();
    // Brings the picture up to date with the draw list; false when there is nothing to paint on.
    bool PaintPicture();

    PlatformSettings settings_;
    std::unique_ptr<PictureMaker> pictures_;
    SceneDrawer drawer_;
    DrawList list_;
    std::unique_ptr<Picture> shot_;
    std::vector<Rect> shotDamage_;  // changed since the last screenshot
};

}  // namespace host
