/*
 * Answers text width and line height through one process-wide pointer: Install sets it, and
 * Current reads it on each call, falling back to the built-in estimate while it is null.
 */
#include "host/render/TextMeasure.h"

namespace host {

namespace {
const TextMeasure*& Installed() {
    static const TextMeasure* measure = nullptr;
    return measure;
}
}  // namespace

const TextMeasure& TextMeasure::Current() {
    static const EstimatedTextMeasure estimate;
    const TextMeasure* m = Installed();
    return m != nullptr ? *m : estimate;
}

void TextMeasure::Install(const TextMeasure* measure) {
    Installed() = measure;
}

float EstimatedTextMeasure::Width(std::string_view utf8, float size, bool bold) const {
    float em = 0;
    for (unsigned char ch : utf8) {
        if ((ch & 0xC0) == 0x80) continue;  // continuation byte of a multi-byte character
        if (ch == ' ')
            em += 0.32f;
        else if (ch == 'i' || ch == 'l' || ch == 'j' || ch == '.' || ch == ',' || ch == '\'' || ch == '!')
            em += 0.28f;
        else if (ch == 'm' || ch == 'w' || ch == 'M' || ch == 'W')
            em += 0.9f;
        else if (ch >= 'A' && ch <= 'Z')
            em += 0.7f;
        else
            em += 0.58f;
    }
    return em * size * (bold ? 1.08f : 1.0f);
}

float EstimatedTextMeasure::LineHeight(float size, bool /*bold*/) const {
    return size * 1.17f;
}

}  // namespace host
