#include "host/web/Surface.h"

#include <algorithm>

#include "host/platform/Display.h"
#include "host/platform/Log.h"
#include "host/web/Canvas2d.h"
#include "host/web/WebGlCanvas.h"

namespace host {

namespace {

constexpr uint64_t kTextTtlFrames = 240;  // frames a run may go unused before it is let go

bool SameText(const TextCommand& a, const TextCommand& b) {
    if (a.pixelSize != b.pixelSize || a.bold != b.bold || a.rotation != b.rotation || a.runs.size() != b.runs.size())
        return false;
    for (size_t i = 0; i < a.runs.size(); ++i) {
        const TextRun& x = a.runs[i];
        const TextRun& y = b.runs[i];
        if (x.text != y.text || x.color != y.color || x.position != y.position) return false;
    }
    return true;
}

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.clip == b.clip && a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount &&
           a.firstIndex == b.firstIndex && a.indexCount == b.indexCount && a.text == b.text;
}

}  // namespace

bool Surface::SameAsLast(const DrawList& list) const {
    if (list.vertices.size() != last_.vertices.size() || list.indices != last_.indices ||
        list.commands.size() != last_.commands.size() || list.texts.size() != last_.texts.size())
        return false;
    for (size_t i = 0; i < list.vertices.size(); ++i)
        if (list.vertices[i].position != last_.vertices[i].position || list.vertices[i].color != last_.vertices[i].color)
            return false;
    for (size_t i = 0; i < list.commands.size(); ++i)
        if (!SameCommand(list.commands[i], last_.commands[i])) return false;
    for (size_t i = 0; i < list.texts.size(); ++i)
        if (!SameText(list.texts[i], last_.texts[i])) return false;
    return true;
}

bool Surface::Draw(const DrawList& list) {
    int w = std::max(Display::Width(), 1), h = std::max(Display::Height(), 1);
    if (w == width_ && h == height_ && drawn_ > 0 && SameAsLast(list)) return false;
    width_ = w;
    height_ = h;
    Render(list, w, h);
    last_.vertices = list.vertices;
    last_.indices = list.indices;
    last_.commands = list.commands;
    last_.texts = list.texts;
    ++drawn_;
    return true;
}

std::unique_ptr<Surface> Surface::Open(const WebFonts& fonts) {
    if (auto gl = WebGlCanvas::Open(fonts)) return gl;
    Log::Info("[Surface] No WebGL here; drawing with the software rasteriser into a 2D canvas");
    return std::make_unique<Canvas2d>(fonts);
}

const TextMask* TextMaskCache::Get(const std::string& text, int px, bool bold, uint64_t* id) {
    std::string key = (bold ? "b" : "r") + std::to_string(px) + ':' + text;
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::move(key), Entry{fonts_.Render(text, px, bold), nextId_++, 0}).first;
    it->second.lastUsed = frame_;
    if (id != nullptr) *id = it->second.id;
    return it->second.mask.coverage.empty() ? nullptr : &it->second.mask;
}

void TextMaskCache::EndFrame(const std::function<void(uint64_t)>& dropped) {
    if (++frame_ % 60 != 0) return;
    std::erase_if(entries_, [&](const auto& kv) {
        bool old = frame_ - kv.second.lastUsed > kTextTtlFrames;
        if (old && dropped) dropped(kv.second.id);
        return old;
    });
}

}  // namespace host
