#pragma once
// The daily archive (popup "daily_archive", opened by "daily_archive_button" beside the home
// screen's Daily pill): a tile for each of the last 30 days, today first ("archive_day_0", then
// "archive_day_1" for yesterday, ...), each with its day of the month and a tick once solved, on
// its day or late. A tile starts that day's puzzle; "daily_archive_close_button" closes the panel.
#include <string>
#include <vector>

#include "framework/popups/Popup.h"

namespace host {
class Node;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

inline const std::string kDailyArchivePopupId = "daily_archive";

class DailyArchivePopup : public Popup {
public:
    struct Tile {
        host::Text* day = nullptr;
        host::Node* tick = nullptr;
    };
    std::vector<Tile> tiles;  // today first

protected:
    void OnShowing(const std::vector<std::any>& inData) override;
};

DailyArchivePopup* BuildDailyArchivePopup(host::Node& parent);

}  // namespace Larkspur::Tanglewire
