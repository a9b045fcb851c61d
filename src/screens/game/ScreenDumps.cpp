/*
 * Turns a screen's current state into JSON text, with null checks on the way so that a missing
 * object still gives valid JSON.
 */
#include "screens/game/ScreenDumps.h"

#include "framework/log/Utilities.h"
#include "framework/save/SaveValue.h"
#include "host/ui/Text.h"
#include "levels/PackInfo.h"
#include "screens/game/LevelListScreen.h"
#include "screens/game/TopBar.h"

namespace Larkspur::Tanglewire {

std::string LevelListDumpJson(const LevelListScreen* screen) {
    if (screen == nullptr) return "null";
    const auto* handler = screen->levelListHandler.get();
    // Without a handler the range runs from 0 to -1, which holds no rows when both ends count as
    // included.
    SaveMap list{
        {"pack",
         screen->currentPackInfo != nullptr ? SaveValue(screen->currentPackInfo->packId) : SaveValue()},
        {"first_visible", handler != nullptr ? handler->TopItemIndex() : 0},
        {"last_visible", handler != nullptr ? handler->BottomItemIndex() : -1},
        {"views", handler != nullptr ? static_cast<int>(handler->ListItemPool().PoolObjects().size()) : 0},
    };
    return Utilities::ConvertToJsonString(list, false);
}

std::string HeaderDumpJson(const TopBar* topBar) {
    // A bar without a header text object also gives the bare, unquoted null.
    if (topBar == nullptr || topBar->headerText == nullptr) return "null";
    return Utilities::ConvertToJsonString(SaveValue(topBar->headerText->text), false);
}

}  // namespace Larkspur::Tanglewire
