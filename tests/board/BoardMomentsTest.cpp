// The board's moments beside the lines: which changes ring the end points, and the reduce-motion
// switch that keeps every effect to a fade.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardFixture.h"
#include "board/BoardMoments.h"
#include "framework/animation/Motion.h"
#include "host/scene/Node.h"
#include "host/ui/RectTransform.h"

namespace boardtest {
namespace {

using Larkspur::Tanglewire::BoardMoments;
using Moments = BoardTest;

// Line 0 runs round the border; line 1 dips into the middle, so its short way leaves 2,1 and 2,2.
const std::string kGap = LevelText(
    {"....", "....", "....", "...."},
    {{0, 0, 1, 0, 2, 0, 3, 0, 3, 1, 3, 2, 3, 3, 2, 3, 1, 3, 0, 3}, {0, 1, 1, 1, 2, 1, 2, 2, 1, 2, 0, 2}});

class MomentsTest : public Moments {
protected:
    BoardMoments& M() const { return *board->moments; }
    std::vector<CellPos> Pulsing() const {
        std::vector<CellPos> cells = M().PulsingCells();
        std::sort(cells.begin(), cells.end(),
                  [](const CellPos& a, const CellPos& b) { return a.ToString() < b.ToString(); });
        return cells;
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.0f) scene.Tick(1 / 60.0f);
    }
};

TEST_F(MomentsTest, UndoAndResetAreTakenQuietlySoTheNextReleaseRingsOnlyWhatItChanged) {
    Load(kGap);
    Draw({{0, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(Pulsing(), (std::vector<CellPos>{{0, 1}, {0, 2}}));
    Wait(1);
    EXPECT_TRUE(Pulsing().empty());

    for (bool viaReset : {false, true}) {
        SCOPED_TRACE(viaReset ? "reset" : "undo");
        if (viaReset) {
            Draw({{0, 1}, {1, 1}, {1, 2}, {0, 2}});
            Wait(1);
            board->ResetBoard();
        } else {
            undo->onClick.Invoke();
        }
        ASSERT_FALSE(Line(1).IsConnected());
        EXPECT_TRUE(Pulsing().empty()) << "taking a line back is no break";
        // A release on the other line leaves line 1 as it was: nothing of it rings.
        Draw({{0, 0}, {1, 0}});
        EXPECT_TRUE(Pulsing().empty());
        Wait(1);
    }
}

TEST_F(MomentsTest, AHintThatJoinsAPairRingsItsEnds) {
    LoadWith(kGap, {{{0, 0}, {0, 3}}, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}});
    board->ShowHint();  // line 0 is the only open one
    // Its two ends ring, and as it joined the last pair on a board not full, the empty cells pulse.
    EXPECT_EQ(Pulsing(), (std::vector<CellPos>{{0, 0}, {0, 3}, {2, 1}, {2, 2}}));
    EXPECT_FALSE(M().VisibleNote().empty());
}

TEST_F(MomentsTest, WithReducedMotionNoEffectGrows) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        save = LevelSaveData{};
        Load(kGap);
        Larkspur::Motion::SetReduced(reduced);
        Draw({{0, 1}, {1, 1}, {1, 2}, {0, 2}});
        Draw({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}});
        float largest = 1;
        for (int frame = 0; frame < 20; ++frame) {
            scene.Tick(1 / 60.0f);
            for (const auto& child : M().layer->GetNode().Children())
                if (child->ActiveSelf()) largest = std::max(largest, child->Transform().localScale.x);
        }
        if (reduced)
            EXPECT_EQ(largest, 1.0f);
        else
            EXPECT_GT(largest, 1.1f);
    }
    Larkspur::Motion::SetReduced(false);
}

}  // namespace
}  // namespace boardtest
