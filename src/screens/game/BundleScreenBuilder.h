#pragma once
// The bundle screen's look: the bundle's name between a left and a right arrow button
// ("left_bundle_button", "right_bundle_button") and, below, the scrolling list of pack items.
namespace host {
class Node;
}

namespace Larkspur::Tanglewire {

class BundleScreen;

// Fills `root` (a node under the canvas) and adds the screen "bundles" to it.
BundleScreen* BuildBundleScreen(host::Node& root);

}  // namespace Larkspur::Tanglewire
