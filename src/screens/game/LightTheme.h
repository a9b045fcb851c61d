#pragma once
// The light theme: each colour of the dark look that the light one draws differently. The board
// itself (cells, grid, outline, the lines) keeps its dark well, so the line colours keep the
// contrast they were chosen for; the page, panels, texts and controls around it turn light.
#include "host/render/Appearance.h"

namespace Larkspur::Tanglewire {

host::Appearance::ColorSwaps LightThemeSwaps();

}  // namespace Larkspur::Tanglewire
