/*
 * Builds the archive panel once, as a grid of blank tiles, and writes the day numbers and ticks
 * anew at each showing. Tiles and the list from DailyArchive are matched purely by position, both
 * when drawn and when pressed, so their order must stay the same.
 */
#include "screens/game/DailyArchivePopup.h"

#include "framework/popups/PopupColumns.h"
#include "framework/popups/PopupLayout.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "progress/DailyArchive.h"
#include "screens/game/GameLook.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr int kColumns = 5;
constexpr float kTile = Look::kTouchSize;  // a fingertip at every shape
constexpr float kTileGap = 24;

}  // namespace

void DailyArchivePopup::OnShowing(const std::vector<std::any>&) {
    if (!DailyArchive::Exists()) return;
    const std::vector<ArchiveDay> days = DailyArchive::Instance()->Days();
    // Stops at the shorter of the two lists; a tile with no matching day keeps what it showed
    // before.
    for (size_t i = 0; i < tiles.size() && i < days.size(); ++i) {
        tiles[i].day->text = std::to_string(days[i].date.day);
        tiles[i].tick->SetActive(days[i].solved);
    }
}

DailyArchivePopup* BuildDailyArchivePopup(host::Node& parent) {
    host::Node* root = parent.GetScene().CreateNode("daily_archive_popup", &parent, false);
    PopupLook look =
        PopupLayout::Build(*root, Strings::Get("daily_archive.title"), Strings::Get("daily_archive.body"));
    auto* popup = root->AddComponent<DailyArchivePopup>();
    host::Ref<DailyArchivePopup> ref(popup);
    // Five tiles and the four gaps between them, 5 * kTile + 96.
    const float rowWidth = kColumns * kTile + (kColumns - 1) * kTileGap;
    host::Node* row = nullptr;
    for (int i = 0; i < DailyArchive::kDays; ++i) {
        const int column = i % kColumns;
        // Every fifth day opens a new row, which the next four tiles share. The column split must
        // fall on such a day for row to be the new one: with 30 days, 30 / 5 / 2 * 5 is 15, the
        // first tile of the fourth row.
        if (column == 0)
            row = PopupLayout::AddContent(look, "archive_row_" + std::to_string(i / kColumns), kTile);
        // On a short display the later half of the days stands in a second column.
        if (i == DailyArchive::kDays / kColumns / 2 * kColumns) look.columns->secondColumnFrom = row;
        // Offsets run from the row's middle to a tile's left edge. Column 2 gets -(2.5 * kTile +
        // 48) + 2 * kTile + 48 = -kTile / 2, exactly centred.
        host::Node* tile =
            Look::Place(*row, "archive_day_" + std::to_string(i), {0.5f, 0.5f}, {0, 0.5f},
                        {-rowWidth / 2 + static_cast<float>(column) * (kTile + kTileGap), 0}, {kTile, kTile});
        host::Button* button = Look::AddIconButton(*tile, host::Icon::None);
        host::Node* label = Look::Fill(*tile, "day");
        host::Text* day = Look::AddText(*label, "", Look::kBodySize, Look::kText, true);
        // Sticks out 6 past the tile's top right corner.
        host::Node* tick = Look::Place(*tile, "tick", {1, 1}, {1, 1}, {6, 6}, {44, 44});
        Look::AddIcon(*tick, host::Icon::Check, Look::kSuccess);
        // Added in loop order, so tiles[i] is the tile named "archive_day_i".
        popup->tiles.push_back({day, tick});
        button->onClick.Add([ref, i] {
            if (!ref || !DailyArchive::Exists()) return;
            // A local copy, so the date used below does not depend on what hiding the panel does.
            const std::vector<ArchiveDay> days = DailyArchive::Instance()->Days();
            if (static_cast<size_t>(i) >= days.size()) return;
            ref->Hide(false);
            DailyArchive::Instance()->Play(days[static_cast<size_t>(i)].date);
        });
    }
    host::Button* close =
        PopupLayout::AddButton(look, "daily_archive_close_button", Strings::Get("common.close"));
    PopupLayout::ApplyStandardMotion(*popup, look);
    close->onClick.Add([ref] {
        if (ref) ref->Hide(true);
    });
    return popup;
}

}  // namespace Larkspur::Tanglewire
