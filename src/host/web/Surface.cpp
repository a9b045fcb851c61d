/*
 * Picks the page's surface, trying WebGL first, and holds the rendered text runs that either
 * surface draws from.
 */
#include "host/web/Surface.h"

#include <algorithm>

#include "host/platform/Log.h"
#include "host/web/Canvas2d.h"
#include "host/web/WebGlCanvas.h"

namespace host {

namespace {

constexpr uint64_t kTextTtlFrames = 240;  // frames a run may go unused before it is let go

}  // namespace

std::unique_ptr<Surface> Surface::Open(const WebFonts& fonts) {
    if (auto gl = WebGlCanvas::Open(fonts)) return gl;
    Log::Info("[Surface] No WebGL here; drawing with the software rasteriser into a 2D canvas");
    return std::make_unique<Canvas2d>(fonts);
}

const TextMask* TextMaskCache::Get(const std::string& text, int px, bool bold, uint64_t* id) {
    // The colon keeps size and text apart: without it, size 1 with "23" and size 12 with "3" would
    // both give "r123".
    std::string key = (bold ? "b" : "r") + std::to_string(px) + ':' + text;
    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(std::move(key), Entry{fonts_.Render(text, px, bold), nextId_++, 0}).first;
    it->second.lastUsed = frame_;
    if (id != nullptr) *id = it->second.id;
    return it->second.mask.coverage.empty() ? nullptr : &it->second.mask;
}

void TextMaskCache::EndFrame(const std::function<void(uint64_t)>& dropped) {
    // The sweep runs on every 60th call, so a run goes 241 to 300 frames after its last use. Its
    // id is reported while the entry still exists.
    if (++frame_ % 60 != 0) return;
    std::erase_if(entries_, [&](const auto& kv) {
        bool old = frame_ - kv.second.lastUsed > kTextTtlFrames;
        if (old && dropped) dropped(kv.second.id);
        return old;
    });
}

}  // namespace host
