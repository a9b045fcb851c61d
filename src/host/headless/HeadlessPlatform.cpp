#include "host/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/render/FrameStats.h"
#include "host/render/Picture.h"
#include "host/scene/Scene.h"

namespace host {

namespace {
// Past this many rectangles between two screenshots, one round them all is cheaper to repaint.
constexpr size_t kMostDamageRects = 32;
}  // namespace

HeadlessPlatform::HeadlessPlatform(const PlatformSettings& settings, std::unique_ptr<PictureMaker> pictures)
    : settings_(settings), pictures_(std::move(pictures)) {
    drawer_.SetEdgeStyle(EdgeStyle::Coverage);  // painted by our rasteriser, which smooths outlines
    // The end-to-end tests run the game's own scenes with the drawer's full-walk check, every
    // TW_FULL_WALK_CHECK-th frame; a difference goes to standard error, where they look for it.
    if (const char* every = std::getenv("TW_FULL_WALK_CHECK"))
        SceneDrawer::SetFullWalkCheck(
            [](const std::string& difference) { std::fprintf(stderr, "%s\n", difference.c_str()); },
            static_cast<int>(std::strtol(every, nullptr, 10)));
}

HeadlessPlatform::~HeadlessPlatform() {
    shot_.reset();  // before the fonts it draws with
}

PlatformServices HeadlessPlatform::TakeServices() {
    PlatformServices services;
    services.width = settings_.width;
    services.height = settings_.height;
    services.dpi = settings_.dpi;
    // The same fonts measure text headless and windowed, so layout matches between them.
    services.textMeasure = pictures_ ? pictures_->Text() : nullptr;
    return services;
}

void HeadlessPlatform::Run(Scene& scene, PointerRouter& /*router*/, const LoopSettings& loop,
                           FrameClient& client) {
    for (int64_t n = 0; loop.maxFrames < 0 || n < loop.maxFrames; ++n) {
        if (!client.BeginFrame()) break;
        scene.Tick(loop.fixedStep);
        Present(scene);
    }
    client.LoopEnded();
}

bool HeadlessPlatform::Present(Scene& scene) {
    if (!drawer_.Update(scene, list_)) return false;
    NoteDamage();
    FrameStats::CountDrawnFrame();
    return true;
}

void HeadlessPlatform::NoteDamage() {
    if (!shot_) return;  // the first screenshot paints everything anyway
    const auto& damage = drawer_.Damage();
    shotDamage_.insert(shotDamage_.end(), damage.begin(), damage.end());
    if (shotDamage_.size() > kMostDamageRects) {
        Rect all = shotDamage_.front();
        for (const Rect& r : shotDamage_)
            all = Rect::MinMax({std::min(all.xMin(), r.xMin()), std::min(all.yMin(), r.yMin())},
                               {std::max(all.xMax(), r.xMax()), std::max(all.yMax(), r.yMax())});
        shotDamage_.assign(1, all);
    }
}

void HeadlessPlatform::ResizeDisplay(int width, int height) {
    Display::Set(width, height, Display::Dpi());
}

bool HeadlessPlatform::Screenshot(Scene& scene, const std::string& path) {
    // Changes made since the last frame (a script's input) are in the picture too.
    if (drawer_.Update(scene, list_)) NoteDamage();
    if (!pictures_) {
        Log::Error("[Screenshot] Nothing to capture for " + path);
        return false;
    }
    if (!shot_ || shot_->Width() != Display::Width() || shot_->Height() != Display::Height()) {
        shot_ = pictures_->NewPicture(Display::Width(), Display::Height());
        if (!shot_->IsReady()) {  // it has logged why
            shot_.reset();
            return false;
        }
        shot_->PaintAll(list_);
    } else {
        shot_->PaintDamage(list_, shotDamage_);
    }
    shotDamage_.clear();
    return shot_->SavePng(path);
}

}  // namespace host
