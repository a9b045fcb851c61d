#pragma once
// The interface's two faces (regular and bold) rasterised in the page by stb_truetype: the text
// measure layout uses, and white coverage masks of whole runs for the canvas to blend. The faces
// are the same files the desktop build opens, shipped in the page's file system.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/render/TextMeasure.h"

namespace host {

struct TextMask {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, top row first
};

class WebFonts : public TextMeasure {
public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    explicit WebFonts(const std::string& fontDir);
    ~WebFonts() override;
    WebFonts(const WebFonts&) = delete;
    WebFonts& operator=(const WebFonts&) = delete;

    bool IsLoaded() const { return loaded_; }

    float Width(std::string_view utf8, float size, bool bold) const override;
    float LineHeight(float size, bool bold) const override;

    // One line of text at a whole pixel size, its top at the line's top; empty when fonts are missing.
    TextMask Render(std::string_view utf8, int pixelSize, bool bold) const;

private:
    struct Face;
    const Face* FaceFor(bool bold) const;
    std::unique_ptr<Face> regular_, bold_;
    bool loaded_ = false;
    EstimatedTextMeasure estimate_;
};

}  // namespace host
