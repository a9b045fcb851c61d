#pragma once
// The pack list item templates, one look per catalogue item style: "classic" (blue accent),
// "bright" (warm accent on a lighter panel) and "shaped" (green accent with a side ornament).
// The layout is the same for all: name and description at the left, the progress bar and the
// "done / total" text below, and the lock (with "Collect N" and a star) over the progress area
// for locked packs.
#include <string_view>

#include "host/scene/Node.h"
#include "host/scene/Template.h"

namespace Larkspur::Tanglewire {

// The root carries the PackListItem and its button; an unknown style gets the classic look.
host::Template<host::Node> PackListItemTemplate(std::string_view itemStyle);

}  // namespace Larkspur::Tanglewire
