#include "host/render/DrawnFields.h"

#include <cstring>
#include <type_traits>

namespace host {

namespace {

// Keys are the raw bytes of every member, compared as a whole. Members go in one at a time, so
// no padding between them reaches the key.
void PutBytes(std::vector<uint8_t>& key, const void* bytes, size_t size) {
    if (size == 0) return;
    size_t at = key.size();
    key.resize(at + size);
    std::memcpy(key.data() + at, bytes, size);
}

template <class T>
void Put(std::vector<uint8_t>& key, const T& value) {
    // A pointer's bits say nothing about what it points at.
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    PutBytes(key, &value, sizeof(T));
}

template <class T>
void Put(std::vector<uint8_t>& key, const std::optional<T>& value) {
    Put(key, value.has_value());
    if (value) Put(key, *value);
}

void Put(std::vector<uint8_t>& key, std::string_view text) {
    Put(key, text.size());
    PutBytes(key, text.data(), text.size());
}

template <class T>
void Put(std::vector<uint8_t>& key, const std::vector<T>& values) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    Put(key, values.size());
    PutBytes(key, values.data(), values.size() * sizeof(T));
}

template <class... T>
void PutEach(std::vector<uint8_t>& key, const T&... members) {
    (Put(key, members), ...);
}

}  // namespace

ImageFields FieldsOf(const Image& image) {
    return {image.shape,      image.cornerRadius, image.ringThickness, image.icon,
            image.fillAmount, image.outlineWidth, image.outlineColor};
}

TextFields FieldsOf(const Text& text) {
    return {text.text,     text.fontSize, text.bold,        text.alignment,
            text.richText, text.wrap,     text.lineSpacing, text.minFontSize};
}

LayoutFields FieldsOf(const RectTransform& t) {
    return {t.anchorMin, t.anchorMax,  t.pivot,           t.anchoredPosition,
            t.sizeDelta, t.localScale, t.localEulerAngles};
}

void AppendKey(std::vector<uint8_t>& key, const PlacedFields& fields) {
    const auto& [toWorld, alpha, clip, rect, color, tint] = fields;
    PutEach(key, toWorld, alpha, clip, rect, color, tint);
}

void AppendKey(std::vector<uint8_t>& key, const ImageFields& fields) {
    const auto& [shape, cornerRadius, ringThickness, icon, fillAmount, outlineWidth, outlineColor] = fields;
    PutEach(key, shape, cornerRadius, ringThickness, icon, fillAmount, outlineWidth, outlineColor);
}

void AppendKey(std::vector<uint8_t>& key, const TextFields& fields) {
    const auto& [text, fontSize, bold, alignment, richText, wrap, lineSpacing, minFontSize] = fields;
    PutEach(key, text, fontSize, bold, alignment, richText, wrap, lineSpacing, minFontSize);
}

void AppendKey(std::vector<uint8_t>& key, const Mesh& mesh) {
    const auto& [positions, colors, indices] = mesh;
    PutEach(key, positions, colors, indices);
}

}  // namespace host
