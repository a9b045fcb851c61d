#pragma once
// A texture made in code: its pixels live on the host side as 32-bit ARGB values (0xAARRGGBB),
// row by row from the bottom, read with nearest-pixel filtering.
#include <cstdint>
#include <vector>

namespace Larkspur {

enum class FilterMode : int32_t { Point = 0, Bilinear = 1 };

struct Texture {
    int width = 0;
    int height = 0;
    FilterMode filterMode = FilterMode::Point;
    std::vector<uint32_t> pixels;  // width * height
};

}  // namespace Larkspur
