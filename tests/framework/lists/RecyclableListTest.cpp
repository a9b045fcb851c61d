#include "framework/lists/RecyclableListHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/ScrollRect.h"
#include "support/LogCapture.h"

namespace Larkspur {
namespace {

constexpr float kRowHeight = 100;
constexpr float kViewHeight = 1000;  // exactly ten rows

// Counts what the handler asks of a row.
struct CountingRow : RecyclableListItem<int> {
    int initializes = 0;
    int setups = 0;
    int removals = 0;
    int boundTo = -1;

    void Initialize(int& value) override {
        ++initializes;
        boundTo = value;
    }
    void Setup(int& value) override {
        ++setups;
        boundTo = value;
    }
    void Removed() override { ++removals; }
};

host::Template<RecyclableListItem<int>> RowTemplate() {
    return {"row", [](host::Node& root) -> RecyclableListItem<int>* {
                root.Transform().sizeDelta = {600, kRowHeight};
                root.AddComponent<host::Image>();
                root.AddComponent<host::Button>();
                return root.AddComponent<CountingRow>();
            }};
}

// A scroll view of ten rows' height over a content that stacks its children from the top.
struct ListFixture : ::testing::Test {
    host::Scene scene;
    host::ScrollRect* scroll = nullptr;
    host::RectTransform* content = nullptr;
    std::vector<int> values;
    std::unique_ptr<RecyclableListHandler<int>> handler;

    ListFixture() {
        host::Node* view = scene.CreateNode("scroll_view");
        view->Transform().sizeDelta = {600, kViewHeight};
        scroll = view->AddComponent<host::ScrollRect>();
        scroll->inertia = false;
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
    }

    void MakeList(int count) {
        for (int i = 0; i < count; ++i) values.push_back(i);
        handler = std::make_unique<RecyclableListHandler<int>>(values, RowTemplate(), content, scroll);
        handler->Setup();
        scene.Tick(0.016f);  // the scroll view takes its first reading
    }

    void ScrollTo(float distance) {
        content->anchoredPosition.y = distance;
        scene.Tick(0.016f);
    }

    // Indices of the placeholders that carry a view, checking none carries more than one.
    std::vector<int> RowsWithViews() const {
        std::vector<int> rows;
        for (size_t i = 0; i < handler->PlaceholderCount(); ++i) {
            size_t children = handler->Placeholder(i)->GetNode().ChildCount();
            EXPECT_LE(children, 1u);
            if (children == 1) rows.push_back(static_cast<int>(i));
        }
        return rows;
    }

    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }

    CountingRow* Row(int index) const { return static_cast<CountingRow*>(handler->ItemAt(index)); }
    size_t ViewsMade() const { return handler->ListItemPool().PoolObjects().size(); }
};

TEST_F(ListFixture, OnlyRowsIntersectingTheViewportCarryViews) {
    MakeList(40);
    EXPECT_EQ(RowsWithViews(), Range(0, 9));
    EXPECT_EQ(handler->TopItemIndex(), 0);
    EXPECT_EQ(handler->BottomItemIndex(), 9);
    EXPECT_EQ(ViewsMade(), 10u);
    ASSERT_NE(Row(3), nullptr);
    EXPECT_EQ(Row(3)->boundTo, 3);
    EXPECT_EQ(Row(3)->Index, 3);
    EXPECT_EQ(Row(3)->initializes, 1);
    EXPECT_EQ(Row(3)->setups, 1);

    // Half a row down: row 0 is still partly in view and row 10 partly too.
    ScrollTo(50);
    EXPECT_EQ(RowsWithViews(), Range(0, 10));
}

TEST_F(ListFixture, ScrollingOneRowRecyclesOneView) {
    MakeList(40);
    CountingRow* top = Row(0);
    ScrollTo(kRowHeight);
    EXPECT_EQ(RowsWithViews(), Range(1, 10));
    // The top view went back to the pool first, so the new bottom row reuses it.
    EXPECT_EQ(ViewsMade(), 10u);
    EXPECT_EQ(Row(10), top);
    EXPECT_EQ(top->removals, 1);
    EXPECT_EQ(top->initializes, 1);
    EXPECT_EQ(top->setups, 2);
    EXPECT_EQ(top->boundTo, 10);
    EXPECT_EQ(top->Index, 10);

    // Half a row further both edge rows peek in, and only then is an eleventh view made.
    ScrollTo(1.5f * kRowHeight);
    EXPECT_EQ(RowsWithViews(), Range(1, 11));
    EXPECT_EQ(ViewsMade(), 11u);
}

TEST_F(ListFixture, EdgeTouchingRowsAreNotVisible) {
    MakeList(40);
    struct Case {
        float scroll;
        int row;
        bool visible;
    };
    const Case cases[] = {
        {0, 9, true},     {0, 10, false},   // row 10's top touches the bottom edge
        {0.5f, 10, true}, {100, 0, false},  // row 0's bottom touches the top edge
        {99.5f, 0, true}, {100, 10, true},
    };
    for (const Case& c : cases) {
        content->anchoredPosition.y = c.scroll;
        EXPECT_EQ(handler->IsVisible(*handler->Placeholder(static_cast<size_t>(c.row))), c.visible)
            << "scroll " << c.scroll << " row " << c.row;
    }
}

TEST_F(ListFixture, FlingPastEveryShownRowReAnchorsInBothDirections) {
    MakeList(100);
    ScrollTo(5000);  // rows 50..59 in view, nothing shown before is
    EXPECT_EQ(RowsWithViews(), Range(50, 59));
    EXPECT_EQ(handler->TopItemIndex(), 50);
    EXPECT_EQ(handler->BottomItemIndex(), 59);

    ScrollTo(1050);  // back up past everything: rows 10..20
    EXPECT_EQ(RowsWithViews(), Range(10, 20));
    EXPECT_EQ(ViewsMade(), 11u);
}

TEST_F(ListFixture, UpdateDataObjectsHidesOrMakesPlaceholdersAndScrollsToTop) {
    MakeList(30);
    ScrollTo(800);

    std::vector<int> shorter = {100, 101, 102, 103, 104};
    handler->UpdateDataObjects(shorter);
    EXPECT_EQ(content->anchoredPosition.y, 0);
    EXPECT_EQ(handler->PlaceholderCount(), 30u);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(handler->Placeholder(i)->GetNode().ActiveSelf(), i < 5) << "placeholder " << i;
    EXPECT_EQ(RowsWithViews(), Range(0, 4));
    EXPECT_EQ(Row(4)->boundTo, 104);

    std::vector<int> longer(45);
    for (int i = 0; i < 45; ++i) longer[static_cast<size_t>(i)] = 200 + i;
    handler->UpdateDataObjects(longer);
    EXPECT_EQ(handler->PlaceholderCount(), 45u);
    for (size_t i = 0; i < 45; ++i) {
        EXPECT_TRUE(handler->Placeholder(i)->GetNode().ActiveSelf());
        EXPECT_EQ(handler->Placeholder(i)->GetNode().Name(), "list_item");
    }
    EXPECT_EQ(RowsWithViews(), Range(0, 9));
    EXPECT_EQ(Row(9)->boundTo, 209);
    // The content has the full height of the new list.
    scene.Tick(0.016f);
    EXPECT_FLOAT_EQ(content->Height(), 45 * kRowHeight);
}

TEST_F(ListFixture, RefreshRebindsOnlyRowsInView) {
    MakeList(30);
    values[2] = 77;
    values[20] = 88;
    handler->Refresh();
    EXPECT_EQ(Row(2)->boundTo, 77);
    EXPECT_EQ(Row(2)->setups, 2);
    EXPECT_EQ(Row(2)->initializes, 1);

    ScrollTo(1500);  // row 20 attaches later and gets its Setup then
    ASSERT_NE(Row(20), nullptr);
    EXPECT_EQ(Row(20)->boundTo, 88);
}

TEST_F(ListFixture, AnEmptyListShowsNothing) {
    MakeList(0);
    EXPECT_TRUE(RowsWithViews().empty());
    handler->Refresh();
    ScrollTo(300);
    EXPECT_EQ(ViewsMade(), 0u);
}

TEST_F(ListFixture, ClicksReachTheHandlerOnlyWhenItListens) {
    for (int i = 0; i < 20; ++i) values.push_back(i * 10);
    handler = std::make_unique<RecyclableListHandler<int>>(values, RowTemplate(), content, scroll);
    int clicked = -1;
    handler->OnListItemClicked = [&](int& value) { clicked = value; };
    std::vector<RecyclableListItem<int>*> created;
    handler->OnListItemCreated = [&](RecyclableListItem<int>& item) { created.push_back(&item); };
    handler->Setup();
    EXPECT_EQ(created.size(), 10u);
    Row(4)->UIButton()->onClick.Invoke();
    EXPECT_EQ(clicked, 40);
}

TEST_F(ListFixture, ARowWithoutCallbackWarnsWhenClicked) {
    MakeList(20);
    testsupport::LogCapture log;
    CountingRow* row = Row(0);
    EXPECT_FALSE(row->Data.has_value());
    row->UIButton()->onClick.Invoke();
    EXPECT_EQ(
        log.Texts(host::LogLevel::Warning),
        std::vector<std::string>{"[ClickableListItem] OnListItemClicked has not been set on object row"});
}

TEST_F(ListFixture, AThousandRowsScrollWithAScreenfulOfViews) {
    MakeList(1000);
    float bottom = 1000 * kRowHeight - kViewHeight;
    // Straight to the handler, as the scroll view would report each frame of a long drag.
    for (float y = 0; y < bottom; y += 37) {
        content->anchoredPosition.y = y;
        scroll->onValueChanged.Invoke({0, 0});
    }
    ScrollTo(bottom);
    EXPECT_EQ(RowsWithViews(), Range(990, 999));
    // Ten rows fit; while scrolled between rows one more peeks in.
    EXPECT_LE(ViewsMade(), 12u);
    EXPECT_GE(ViewsMade(), 11u);
}

}  // namespace
}  // namespace Larkspur
