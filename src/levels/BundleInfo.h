#pragma once
// BundleInfo: a group of packs shown together on the bundle screen, each bundle with its own
// pack list item look. Filled once by the scene assembly and read-only afterwards.
#include <span>
#include <string>
#include <vector>

#include "host/scene/Node.h"
#include "host/scene/Template.h"
#include "levels/PackInfo.h"

namespace Larkspur::Tanglewire {

class BundleInfo {
public:
    std::string bundleName;
    // The look of this bundle's pack list items as named in the catalogue ("classic", "bright",
    // "shaped"); the scene assembly picks packListItemTemplate from it.
    std::string itemStyle;
    // Root of one pack list item; the item component sits on that root.
    host::Template<host::Node> packListItemTemplate;
    // Display order.
    std::vector<PackInfo> packInfos;

    const std::string& BundleName() const { return bundleName; }
    const host::Template<host::Node>& PackListItemTemplate() const { return packListItemTemplate; }
    std::span<PackInfo> PackInfos() { return packInfos; }
    std::span<const PackInfo> PackInfos() const { return packInfos; }
};

}  // namespace Larkspur::Tanglewire
