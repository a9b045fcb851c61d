/*
 * Builds a popup with one label and value row per figure and refills the values whenever it is
 * shown. BuildStatsPopup creates the rows, first the bundles and then four fixed figures, and
 * keeps the value texts in that order. OnShowing takes a fresh summary, lists its texts in the
 * same order and pairs the two lists by position, so a row added or moved in one function must be
 * added or moved in the other.
 */
#include "screens/game/StatsPopup.h"

#include "framework/popups/PopupColumns.h"
#include "framework/popups/PopupLayout.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "levels/BundleInfo.h"
#include "progress/Stats.h"
#include "screens/game/GameLook.h"

namespace Larkspur::Tanglewire {

namespace {

// For example 12 solved of 40 levels with 30 stars reads "12 / 40   30 ★".
std::string SolvedLine(const BundleStats& b) {
    return Strings::Number(b.solved) + " / " + Strings::Number(b.levels) + "   " + Strings::Number(b.stars) +
           " ★";
}

constexpr float kRowHeight = 76;

// Label and value share the row's width 55 to 45, anchored to opposite edges. Returns the still
// empty value text; `index` serves only to name the row, and BuildStatsPopup finds the column
// break by that name.
host::Text* AddRow(const PopupLook& look, int index, const std::string& label) {
    host::Node* row = PopupLayout::AddContent(look, "stats_row_" + std::to_string(index), kRowHeight);
    const float width = row->Transform().sizeDelta.x;
    host::Node* name = Look::Place(*row, "label", {0, 0.5f}, {0, 0.5f}, {0, 0}, {width * 0.55f, kRowHeight});
    Look::AddText(*name, label, Look::kSmallSize, Look::kText, false, host::TextAnchor::MiddleLeft);
    host::Node* value = Look::Place(*row, "value", {1, 0.5f}, {1, 0.5f}, {0, 0}, {width * 0.45f, kRowHeight});
    return Look::AddText(*value, "", Look::kSmallSize, Look::kText, true, host::TextAnchor::MiddleRight);
}

}  // namespace

void StatsPopup::OnShowing(const std::vector<std::any>&) {
    const StatsSummary s = Stats::Summarize();
    std::vector<std::string> texts;
    // The summary has to list the bundles in the order the popup was built with, since nothing but
    // position ties a text to its label.
    for (const BundleStats& b : s.bundles) texts.push_back(SolvedLine(b));
    texts.push_back(Strings::Number(s.perfect));
    texts.push_back(Strings::Number(s.hintsUsed));
    texts.push_back(
        Strings::Format("stats.streak_best", {Strings::Number(s.streak), Strings::Number(s.bestStreak)}));
    texts.push_back(Strings::Number(s.daysPlayed));
    // Bounded by both lists, so a difference in length leaves rows or texts over instead of
    // reading past an end.
    for (size_t i = 0; i < values.size() && i < texts.size(); ++i) {
        values[i]->text = texts[i];
        // A value too long for its half of the row takes a second line; the row grows with it.
        host::Node& value = values[i]->GetNode();
        const float height = PopupLayout::RowHeightFor(*values[i], value.Transform().sizeDelta.x, kRowHeight);
        if (host::Node* row = value.Parent()) {
            row->Transform().sizeDelta.y = height;
            // Both cells are centred vertically in the row, so they take its new height together
            // and the label stays level with the middle of a two-line value.
            for (host::Node* cell : {row->FindChild("label"), &value})
                if (cell != nullptr) cell->Transform().sizeDelta.y = height;
        }
    }
}

StatsPopup* BuildStatsPopup(host::Node& parent, std::span<const BundleInfo> bundles) {
    host::Node* root = parent.GetScene().CreateNode("stats_popup", &parent, false);
    PopupLook look = PopupLayout::Build(*root, Strings::Get("stats.title"), "");
    std::vector<host::Text*> values;
    int index = 0;
    for (const BundleInfo& bundle : bundles) values.push_back(AddRow(look, index++, bundle.BundleName()));
    for (const char* id : {"stats.perfect", "stats.hints_used", "stats.daily_streak", "stats.days_played"})
        values.push_back(AddRow(look, index++, Strings::Get(id)));
    // On a short display the later half of the rows stands in a second column, over the button.
    if (host::Node* half = look.panel->GetNode().FindChild("stats_row_" + std::to_string(index / 2)))
        look.columns->secondColumnFrom = half;
    host::Button* close = PopupLayout::AddButton(look, "stats_close_button", Strings::Get("common.close"));
    auto* popup = root->AddComponent<StatsPopup>();
    popup->values = std::move(values);
    PopupLayout::ApplyStandardMotion(*popup, look);
    // The handler outlives this function, so it holds a Ref and checks it before hiding the popup.
    host::Ref<StatsPopup> ref(popup);
    close->onClick.Add([ref] {
        if (ref) ref->Hide(true);
    });
    return popup;
}

}  // namespace Larkspur::Tanglewire
