/*
 * Collects what the board, the pack banner and the locked-pack popup show at this moment into one
 * JSON object. Each value starts out as nothing showing and is replaced only if its source is
 * present and has something to show, so a caller can pass null for a part its scene does not use.
 */
#include "game/levelplay/MomentDump.h"

#include <nlohmann/json.hpp>

#include "board/BoardMoments.h"
#include "host/ui/Text.h"
#include "screens/game/PackLockedPopup.h"
#include "screens/game/PackOpenBanner.h"

namespace Larkspur::Tanglewire {

std::string MomentDumpJson(const BoardMoments* moments, const PackOpenBanner* banner,
                           const PackLockedPopup* lockedPopup) {
    nlohmann::json pulsing = nlohmann::json::array();
    nlohmann::json note = nullptr;
    bool celebrating = false, told = false;
    if (moments != nullptr) {
        for (const CellPos& cell : moments->PulsingCells()) pulsing.push_back(cell.ToString());
        // An empty note means none is showing, so the value stays null rather than becoming "".
        if (!moments->VisibleNote().empty()) note = moments->VisibleNote();
        celebrating = moments->IsCelebrating();
        told = moments->NudgeGivenThisVisit();
    }
    nlohmann::json bannerText = nullptr;
    if (banner != nullptr && !banner->VisibleText().empty()) bannerText = banner->VisibleText();
    nlohmann::json stars = nullptr;
    // Any state but Hidden counts as open. The stars text is tested too, as the popup may have
    // none.
    if (lockedPopup != nullptr && lockedPopup->CurrentState() != Popup::State::Hidden &&
        lockedPopup->StarsText() != nullptr)
        stars = lockedPopup->StarsText()->text;
    // This JSON type sorts its keys, so "celebrating" comes out first whatever the order here.
    return nlohmann::json{{"pulsing", std::move(pulsing)},        {"celebrating", celebrating},
                          {"not_full_note", std::move(note)},     {"not_full_told", told},
                          {"pack_banner", std::move(bannerText)}, {"locked_pack_stars", std::move(stars)}}
        .dump();
}

}  // namespace Larkspur::Tanglewire
