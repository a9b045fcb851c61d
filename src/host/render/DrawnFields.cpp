/*
 * Copies the drawn fields out of elements, turns them into byte keys, and tests fields against a
 * key written earlier. Put breaks a value into byte runs and hands them to a sink: Appender stores
 * them, Matcher compares them. Since Write feeds both sinks, a key and its later check see the
 * members in the same order.
 */
#include "host/render/DrawnFields.h"

#include <cstring>
#include <type_traits>

namespace host {

namespace {

// Keys are the raw bytes of every member, compared as a whole. Members go in one at a time, so
// no padding between them reaches the key. A sink either appends them or matches them against
// a key already written, so both read the members through the same bindings.
struct Appender {
    std::vector<uint8_t>& key;
    void Bytes(const void* bytes, size_t size) {
        // An empty view or vector may have a null data pointer, which memcpy must not be given
        // even for zero bytes.
        if (size == 0) return;
        size_t at = key.size();
        key.resize(at + size);
        std::memcpy(key.data() + at, bytes, size);
    }
};

// Compares in place, without building a second key. The cursor moves only past bytes that matched,
// and after the first difference further calls do nothing.
struct Matcher {
    const uint8_t* at;
    const uint8_t* end;
    bool same = true;
    void Bytes(const void* bytes, size_t size) {
        if (!same || size == 0) return;
        // The length test comes first so that memcmp cannot read past the end.
        if (static_cast<size_t>(end - at) < size || std::memcmp(at, bytes, size) != 0) {
            same = false;
            return;
        }
        at += size;
    }
};

template <class Sink, class T>
void Put(Sink& sink, const T& value) {
    // A pointer's bits say nothing about what it points at.
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    sink.Bytes(&value, sizeof(T));
}

template <class Sink, class T>
void Put(Sink& sink, const std::optional<T>& value) {
    // The flag goes in first, so an absent value differs from a present one that holds zeros.
    Put(sink, value.has_value());
    if (value) Put(sink, *value);
}

// Overload ordering prefers this to the general Put, which would take the view's pointer instead
// of its characters.
template <class Sink>
void Put(Sink& sink, std::string_view text) {
    // The length keeps neighbours apart: "ab" then "c" has the same characters as "a" then "bc",
    // but the lengths differ.
    Put(sink, text.size());
    sink.Bytes(text.data(), text.size());
}

template <class Sink, class T>
void Put(Sink& sink, const std::vector<T>& values) {
    // The elements go in as one block, so types that own memory, such as strings, are refused.
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    Put(sink, values.size());
    sink.Bytes(values.data(), values.size() * sizeof(T));
}

template <class Sink, class... T>
void PutEach(Sink& sink, const T&... members) {
    (Put(sink, members), ...);
}

template <class Sink>
void Write(Sink& sink, const ImageFields& fields) {
    const auto& [shape, cornerRadius, ringThickness, icon, fillAmount, outlineWidth, outlineColor] = fields;
    PutEach(sink, shape, cornerRadius, ringThickness, icon, fillAmount, outlineWidth, outlineColor);
}

template <class Sink>
void Write(Sink& sink, const TextFields& fields) {
    const auto& [text, fontSize, bold, alignment, richText, wrap, lineSpacing, minFontSize] = fields;
    PutEach(sink, text, fontSize, bold, alignment, richText, wrap, lineSpacing, minFontSize);
}

template <class Fields>
bool Matches(const uint8_t* begin, const uint8_t* end, const Fields& fields) {
    Matcher m{begin, end};
    Write(m, fields);
    // The cursor must also reach the end, or a longer key with the same beginning would match.
    return m.same && m.at == end;
}

}  // namespace

ImageFields FieldsOf(const Image& image) {
    return {image.shape,      image.cornerRadius, image.ringThickness, image.icon,
            image.fillAmount, image.outlineWidth, image.outlineColor};
}

// The result views the element's string, so it must not outlive that string or a change to it.
TextFields FieldsOf(const Text& text) {
    return {text.text,     text.fontSize, text.bold,        text.alignment,
            text.richText, text.wrap,     text.lineSpacing, text.minFontSize};
}

LayoutFields FieldsOf(const RectTransform& t) {
    return {t.anchorMin, t.anchorMax,  t.pivot,           t.anchoredPosition,
            t.sizeDelta, t.localScale, t.localEulerAngles};
}

void AppendKey(std::vector<uint8_t>& key, const PlacedFields& fields) {
    Appender sink{key};
    const auto& [toWorld, alpha, clip, rect, color, tint] = fields;
    PutEach(sink, toWorld, alpha, clip, rect, color, tint);
}

void AppendKey(std::vector<uint8_t>& key, const ImageFields& fields) {
    Appender sink{key};
    Write(sink, fields);
}

void AppendKey(std::vector<uint8_t>& key, const TextFields& fields) {
    Appender sink{key};
    Write(sink, fields);
}

void AppendKey(std::vector<uint8_t>& key, const Mesh& mesh) {
    Appender sink{key};
    const auto& [positions, colors, indices] = mesh;
    PutEach(sink, positions, colors, indices);
}

bool KeyMatches(const uint8_t* begin, const uint8_t* end, const ImageFields& fields) {
    return Matches(begin, end, fields);
}

bool KeyMatches(const uint8_t* begin, const uint8_t* end, const TextFields& fields) {
    return Matches(begin, end, fields);
}

}  // namespace host
