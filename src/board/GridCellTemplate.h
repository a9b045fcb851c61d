#pragma once
// The cell view template: a 100 x 100 root carrying a GridCell, with every layer drawn by the
// host from shapes (no image files). The board scales each copy to its cell size, so the unit of
// the layout inside is one hundredth of a cell.
#include "host/scene/Template.h"

namespace Larkspur::Tanglewire {

host::Template<host::Node> MakeGridCellTemplate();

}  // namespace Larkspur::Tanglewire
