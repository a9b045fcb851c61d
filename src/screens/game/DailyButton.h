#pragma once
// The home screen's "Daily" pill ("daily_button", under Play): it starts the day's puzzle
// (DailyPuzzle) straight onto the board. A tick on its left ("daily_done") shows once today's
// puzzle is solved, and the streak ("daily_streak", e.g. "3 days") stands on its right while one
// runs. Both are read again every time the home screen is shown. While the day's board is being
// made its label says "Preparing..."; leaving the home screen stops that. Just past its right end,
// "daily_archive_button" opens the archive of the last 30 days.
#include "host/scene/Component.h"

namespace host {
class Node;
class Text;
}  // namespace host

namespace Larkspur {
class Screen;
}

namespace Larkspur::Tanglewire {

class DailyButton : public host::Component {
public:
    host::Node* doneMark = nullptr;
    host::Text* streakText = nullptr;
    host::Text* label = nullptr;

    // Puts the pill at the bottom of the home screen's column of pills `menu` and refreshes it on
    // every showing of `screen`.
    static DailyButton* Build(host::Node& menu, Screen& screen);

    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool isListening_ = false;
};

}  // namespace Larkspur::Tanglewire
