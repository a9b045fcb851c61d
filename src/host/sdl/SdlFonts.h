#pragma once
// The interface's two faces (regular and bold) at any pixel size, and the text measure that
// layout uses. Fonts load from $TANGLEWIRE_FONT_DIR, else the given folder, else DejaVu's
// system folder; each face file is read once and opened per size from memory.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/render/TextMeasure.h"

typedef struct _TTF_Font TTF_Font;

namespace host {

class SdlFonts : public TextMeasure {
public:
    static constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    explicit SdlFonts(std::string fontDir = {});
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Whether both faces were found; without them text is measured by estimate and not drawn.
    bool IsLoaded() const { return loaded_; }
    const std::string& FontDir() const { return dir_; }

    // The face at a whole pixel size, opened on first use; nullptr when fonts are missing.
    TTF_Font* Font(int pixelSize, bool bold) const;

    float Width(std::string_view utf8, float size, bool bold) const override;
    float LineHeight(float size, bool bold) const override;

private:
    std::string dir_;
    bool loaded_ = false;
    bool ttfStarted_ = false;
    std::vector<char> regular_, bold_;
    mutable std::map<std::pair<int, bool>, TTF_Font*> open_;
    EstimatedTextMeasure estimate_;
};

}  // namespace host
