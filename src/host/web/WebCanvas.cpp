/*
 * Turns a draw list into canvas pixels on the CPU, skipping the work when nothing changed. Draw
 * compares the list with the copy kept from the last drawn frame, then repaints the whole buffer
 * in list order, triangles through the rasteriser and text through cached masks. The finished
 * words are reordered in place for the page, and the list is copied for the next comparison.
 */
#include "host/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "host/platform/Display.h"
#include "host/render/SoftwareRasterizer.h"

// The pixels are 0xAARRGGBB words; ImageData wants bytes R, G, B, A. Swapped in place and handed over.
EM_JS(void, tw_web_present_pixels, (uint32_t* pixels, int width, int height), {
    const page = Module.twPage;
    if (page) page.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});

namespace host {

namespace {
constexpr uint64_t kTextTtlFrames = 240;  // frames a run may go unused before it is let go

// Exact comparison, floats included, so the smallest move or colour change counts as different.
// The run counts are compared first, which keeps b.runs[i] in range below.
bool SameText(const TextCommand& a, const TextCommand& b) {
    if (a.pixelSize != b.pixelSize || a.bold != b.bold || a.rotation != b.rotation || a.runs.size() != b.runs.size())
        return false;
    for (size_t i = 0; i < a.runs.size(); ++i) {
        const TextRun& x = a.runs[i];
        const TextRun& y = b.runs[i];
        if (x.text != y.text || !(x.color == y.color) || !(x.position == y.position)) return false;
    }
    return true;
}

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    // Two commands without a clip match, one with and one without do not, and two clips must agree
    // in all four numbers.
    bool sameClip = a.clip.has_value() == b.clip.has_value() &&
                    (!a.clip || (a.clip->x == b.clip->x && a.clip->y == b.clip->y && a.clip->width == b.clip->width &&
                                 a.clip->height == b.clip->height));
    return a.kind == b.kind && sameClip && a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount &&
           a.firstIndex == b.firstIndex && a.indexCount == b.indexCount && a.text == b.text;
}
}  // namespace

const TextMask* WebCanvas::Mask(const std::string& text, int px, bool bold) {
    std::string key = (bold ? "b" : "r") + std::to_string(px) + ':' + text;
    auto it = masks_.find(key);
    if (it == masks_.end()) it = masks_.emplace(std::move(key), CachedMask{fonts_.Render(text, px, bold), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.mask.coverage.empty() ? nullptr : &it->second.mask;
}

bool WebCanvas::SameAsLast(const DrawList& list) const {
    // Comparing the sizes first is cheap and lets the loops below index last_ without leaving its
    // bounds.
    if (list.vertices.size() != last_.vertices.size() || list.indices != last_.indices ||
        list.commands.size() != last_.commands.size() || list.texts.size() != last_.texts.size())
        return false;
    for (size_t i = 0; i < list.vertices.size(); ++i)
        if (!(list.vertices[i].position == last_.vertices[i].position) || !(list.vertices[i].color == last_.vertices[i].color))
            return false;
    for (size_t i = 0; i < list.commands.size(); ++i)
        if (!SameCommand(list.commands[i], last_.commands[i])) return false;
    for (size_t i = 0; i < list.texts.size(); ++i)
        if (!SameText(list.texts[i], last_.texts[i])) return false;
    return true;
}

void WebCanvas::Remember(const DrawList& list) {
    last_.vertices = list.vertices;
    last_.indices = list.indices;
    last_.commands = list.commands;
    last_.texts = list.texts;
}

bool WebCanvas::Draw(const DrawList& list, Color background) {
    // At least 1 by 1, so the buffer is never empty even if the display reports no size.
    int w = std::max(Display::Width(), 1), h = std::max(Display::Height(), 1);
    bool resized = w != width_ || h != height_;
    if (!resized && drawn_ > 0 && SameAsLast(list)) return false;
    if (resized) {
        width_ = w;
        height_ = h;
        pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    }
    // Counts drawn frames only; skipped ones do not age the cached masks.
    ++frame_;
    SoftwareRasterizer raster(pixels_.data(), width_, height_, width_);
    // The buffer still holds the last frame in the page's byte order, so it must be cleared before
    // anything is blended onto it.
    raster.Clear(background);
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.kind == DrawKind::Triangles) {
            raster.FillTriangles(list, cmd);
            continue;
        }
        const TextCommand& text = list.texts[cmd.text];
        int px = static_cast<int>(std::lround(text.pixelSize));
        if (px < 1) continue;
        // Masks exist at whole sizes only; the remainder is made up by scaling. Size 14.4 uses the
        // 14 pixel mask at about 1.029.
        float scale = text.pixelSize / static_cast<float>(px);
        for (const TextRun& run : text.runs) {
            const TextMask* m = Mask(run.text, px, text.bold);
            if (m == nullptr) continue;
            raster.BlendMask(m->coverage.data(), m->width, m->height, m->width, run.position, scale, text.rotation,
                             run.color, cmd.clip);
        }
    }
    if (frame_ % 60 == 0)
        std::erase_if(masks_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kTextTtlFrames; });
    // Swaps red and blue, keeps green and forces full opacity: 0xFF112233 becomes 0xFF332211,
    // which little-endian memory holds as 11 22 33 FF.
    for (uint32_t& p : pixels_) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16) | 0xFF000000u;
    tw_web_present_pixels(pixels_.data(), width_, height_);
    Remember(list);
    ++drawn_;
    return true;
}

}  // namespace host
