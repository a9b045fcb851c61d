#pragma once
// The statistics panel (popup "stats", opened by the home screen's "stats_button"): a row per
// bundle with its levels solved and stars, then perfect levels, hints used, the daily streak with
// the best one, and the days played; "stats_close_button" closes it. The rows are read afresh
// each time it opens.
#include <span>
#include <string>
#include <vector>

#include "framework/popups/Popup.h"

namespace host {
class Node;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class BundleInfo;

inline const std::string kStatsPopupId = "stats";

class StatsPopup : public Popup {
public:
    // The value text of each row, in the order they are shown.
    std::vector<host::Text*> values;

protected:
    void OnShowing(const std::vector<std::any>& inData) override;
};

// Under `parent`, with a row for each of `bundles`.
StatsPopup* BuildStatsPopup(host::Node& parent, std::span<const BundleInfo> bundles);

}  // namespace Larkspur::Tanglewire
