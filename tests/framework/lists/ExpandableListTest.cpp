/*
 * Checks how a list row grows and shrinks inside a scroll view: its placeholder changes height
 * over several frames, the view scrolls to centre it, and scrolling is disabled meanwhile. The
 * fixture builds thirty rows of equal height, and the tests start a resize on a row, tick the
 * scene until it has finished, then read the result from the handler and the placeholders. A last
 * test covers a clickable row that has no button.
 */
#include "framework/lists/ExpandableListHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/lists/ClickableListItem.h"
#include "host/scene/Scene.h"
#include "host/ui/Layout.h"
#include "host/ui/ScrollRect.h"
#include "support/LogCapture.h"

namespace Larkspur {
namespace {

constexpr float kRowHeight = 100;

// Makes the base class's Expand and Collapse callable from a test and records the callbacks that
// the handler makes in return.
struct GrowingRow : ExpandableListItem<int> {
    int collapsedCalls = 0;
    bool setupExpanded = false;
    void Initialize(int&) override {}
    void Setup(int&, bool isExpanded) override { setupExpanded = isExpanded; }
    void Collapsed() override { ++collapsedCalls; }
    void Removed() override {}
    void Grow(float extra) { Expand(extra); }
    void Shrink() { Collapse(); }
};

struct ExpandableFixture : ::testing::Test {
    host::Scene scene;
    host::ScrollRect* scroll = nullptr;
    host::RectTransform* content = nullptr;
    std::vector<int> values = std::vector<int>(30, 0);
    std::unique_ptr<ExpandableListHandler<int>> handler;

    // The content hangs from the top edge of the view with its pivot at the top, so
    // anchoredPosition.y is the distance scrolled down. The layout group and the size fitter make
    // its height follow the placeholders, which is what lets a growing row push the later ones
    // down.
    ExpandableFixture() {
        host::Node* view = scene.CreateNode("scroll_view");
        view->Transform().sizeDelta = {600, 1000};
        scroll = view->AddComponent<host::ScrollRect>();
        host::Node* contentNode = view->CreateChild("content");
        content = &contentNode->Transform();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        contentNode->AddComponent<host::VerticalLayoutGroup>();
        contentNode->AddComponent<host::ContentSizeFitter>()->verticalFit =
            host::ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = content;
        host::Template<ExpandableListItem<int>> row("row", [](host::Node& root) -> ExpandableListItem<int>* {
            root.Transform().sizeDelta = {600, kRowHeight};
            return root.AddComponent<GrowingRow>();
        });
        handler = std::make_unique<ExpandableListHandler<int>>(values, row, content, scroll, 0.5f);
        handler->Setup();
        // The layout and the scroll view get one frame before a test looks at the rows.
        scene.Tick(0.016f);
    }

    // Gives null for a row whose placeholder carries no view, as happens outside the visible area.
    // With 100-high rows in a 1000-high view, rows 0 to 9 have views at the start.
    GrowingRow* RowOn(int index) const {
        host::Node& placeholder = handler->Placeholder(static_cast<size_t>(index))->GetNode();
        return placeholder.ChildCount() == 1 ? placeholder.Child(0)->GetComponent<GrowingRow>() : nullptr;
    }

    // Steps in small frames, as one large tick would not show the animation running over several
    // of them.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) scene.Tick(0.05f);
    }
};

TEST_F(ExpandableFixture, ARowGrowsCentredAndShrinksBack) {
    GrowingRow* row = RowOn(8);
    ASSERT_NE(row, nullptr);
    // Views fill their placeholders.
    EXPECT_FLOAT_EQ(row->GetNode().Transform().Height(), kRowHeight);

    row->Grow(300);
    EXPECT_TRUE(handler->IsExpandingOrCollapsing);
    EXPECT_TRUE(row->IsExpanded);
    EXPECT_FALSE(scroll->Enabled());
    RowOn(2)->Grow(100);  // ignored while the first one animates
    Run(0.6f);
    EXPECT_FALSE(handler->IsExpandingOrCollapsing);
    EXPECT_TRUE(scroll->Enabled());
    EXPECT_EQ(handler->ExpandedItemIndex(), 8);
    // The argument of Grow is added to the row's height: 100 + 300 = 400.
    EXPECT_FLOAT_EQ(handler->Placeholder(8)->Height(), 400);
    // Row 8 now spans 800..1200 below the top; centred in a 1000-high view means scrolled by 500.
    EXPECT_NEAR(content->anchoredPosition.y, 500, 0.5f);
    EXPECT_FLOAT_EQ(handler->Placeholder(2)->Height(), kRowHeight);

    row->Shrink();
    Run(0.6f);
    EXPECT_EQ(handler->ExpandedItemIndex(), -1);
    EXPECT_FLOAT_EQ(handler->Placeholder(8)->Height(), kRowHeight);
    EXPECT_EQ(row->collapsedCalls, 1);
    EXPECT_FALSE(row->IsExpanded);
}

TEST_F(ExpandableFixture, ExpandingAnotherRowCollapsesTheFirst) {
    RowOn(1)->Grow(200);
    Run(0.6f);
    // Fetched before the second row grows, so the last checks look at the object that was expanded
    // first.
    GrowingRow* first = RowOn(1);
    // Nothing calls Shrink on row 1; the handler collapses it as part of expanding row 3.
    RowOn(3)->Grow(100);
    Run(0.6f);
    EXPECT_EQ(handler->ExpandedItemIndex(), 3);
    EXPECT_FLOAT_EQ(handler->Placeholder(1)->Height(), kRowHeight);
    EXPECT_FLOAT_EQ(handler->Placeholder(3)->Height(), 200);
    EXPECT_EQ(first->collapsedCalls, 1);
    EXPECT_FALSE(handler->IsExpandingOrCollapsing);
}

TEST(ClickableListItemTest, ARowWithoutButtonLogsAnError) {
    host::Scene scene;
    testsupport::LogCapture log;
    // Created inactive, so the component only starts up at SetActive, when the missing button is
    // noticed.
    host::Node* node = scene.CreateNode("bare_row", nullptr, false);
    node->AddComponent<ClickableListItem>();
    node->SetActive(true);
    ASSERT_EQ(log.Texts(host::LogLevel::Error).size(), 1u);
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(log.Texts(host::LogLevel::Error)[0].rfind("[ClickableListItem] ", 0), 0u);
}

}  // namespace
}  // namespace Larkspur
