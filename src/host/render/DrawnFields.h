#pragma once
// What SceneDrawer reads of an element to draw it, one struct per kind of graphic. The drawer
// draws from these structs alone, and an element's cache key is written by taking each struct
// apart member by member (a structured binding that names every member): a field added here
// either joins the key or stops the build, so a drawn field cannot be left out of it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/math/Affine.h"
#include "host/math/Rect.h"
#include "host/math/Vec.h"
#include "host/ui/Image.h"
#include "host/ui/MeshGraphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace host {

// Where an element lands and how strongly it shows; every kind has these.
struct PlacedFields {
    Affine toWorld;
    float alpha = 1;           // the groups' above it, multiplied down
    std::optional<Rect> clip;  // world pixels, y up
    Rect rect;                 // local units
    Color color;
    Color tint;
};

struct ImageFields {
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 0;
    float ringThickness = 0;
    Icon icon = Icon::None;
    float fillAmount = 1;
    float outlineWidth = 0;
    Color outlineColor;
};

struct TextFields {
    std::string_view text;  // the element's own string, read while it is drawn
    float fontSize = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;
    float minFontSize = 0;  // 0: the text wraps or overflows; else it shrinks down to this to fit one line
};

// A node's own layout fields, all public: the drawer compares them with the last ones it read
// instead of being told of each write.
// Compared as bytes, like the keys, so that even a write of -0 over 0 counts.
struct LayoutFields {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 localScale, localEulerAngles;
};

ImageFields FieldsOf(const Image& image);
TextFields FieldsOf(const Text& text);
LayoutFields FieldsOf(const RectTransform& transform);

// Each appends the bytes of every member to `key`; a mesh graphic's fields are the Mesh it makes.
void AppendKey(std::vector<uint8_t>& key, const PlacedFields& fields);
void AppendKey(std::vector<uint8_t>& key, const ImageFields& fields);
void AppendKey(std::vector<uint8_t>& key, const TextFields& fields);
void AppendKey(std::vector<uint8_t>& key, const Mesh& mesh);
// Whether [begin, end) holds exactly what AppendKey would append for `fields`.
bool KeyMatches(const uint8_t* begin, const uint8_t* end, const ImageFields& fields);
bool KeyMatches(const uint8_t* begin, const uint8_t* end, const TextFields& fields);

}  // namespace host
