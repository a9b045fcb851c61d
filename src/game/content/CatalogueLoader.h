#pragma once
// CatalogueLoader: the bundle and pack catalogue from assets/catalogue.json:
//   {"bundles":[{"name":..., "item_style":..., "packs":[{"id":..., "name":..., "description":...,
//     "unlock_type":0|1, "unlock_stars":n, "levels":["levels/<pack>/001.txt", ...]}]}]}
// Level paths are relative to assets/ and are not opened here: each level reads its file on first
// use. A bad entry is skipped with a warning naming it; a pack without levels is kept.
#include <string>
#include <string_view>
#include <vector>

#include "levels/BundleInfo.h"

namespace Larkspur::Tanglewire {

class CatalogueLoader {
public:
    static constexpr std::string_view DefaultPath = "catalogue.json";

    // The catalogue resource at `relativePath` under assets/; no bundles when it cannot be read.
    static std::vector<BundleInfo> Load(std::string_view relativePath = DefaultPath);
    // The catalogue from its JSON text; `sourceName` names it in log lines.
    static std::vector<BundleInfo> Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace Larkspur::Tanglewire
