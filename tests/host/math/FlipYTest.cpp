#include "host/math/FlipY.h"

#include <gtest/gtest.h>

#include "host/platform/Display.h"

namespace {

using host::FlipY;
using host::Rect;
using host::Vec2;

TEST(FlipYTest, PointsRectanglesAndRowsTurnOverAndBack) {
    constexpr float H = 1920;
    struct PointCase {
        Vec2 topLeft, host;
    };
    for (const PointCase& c :
         {PointCase{{0, 0}, {0, H}}, PointCase{{10, H}, {10, 0}}, PointCase{{540, 500.5f}, {540, 1419.5f}}}) {
        EXPECT_EQ(FlipY(c.topLeft, H), c.host);
        EXPECT_EQ(FlipY(c.host, H), c.topLeft);
    }
    struct RectCase {
        Rect topLeft, host;
    };
    for (const RectCase& c : {RectCase{{0, 0, 1080, 100}, {0, 1820, 1080, 100}},  // a top band
                              RectCase{{0, 1800, 1080, 120}, {0, 0, 1080, 120}},  // a bottom band
                              RectCase{{0, 0, 1080, H}, {0, 0, 1080, H}},         // the whole display
                              RectCase{{5, 960, 10, 0}, {5, 960, 10, 0}}}) {      // empty keeps its line
        EXPECT_EQ(FlipY(c.topLeft, H), c.host);
        EXPECT_EQ(FlipY(c.host, H), c.topLeft);
    }
    EXPECT_EQ(host::FlipRow(0, 4), 3);  // rows are whole pixels: the first is the last
    EXPECT_EQ(host::FlipRow(3, 4), 0);
    EXPECT_EQ(FlipY(100.25, 1920.0), 1819.75);  // a script's doubles stay doubles
}

TEST(FlipYTest, InsetsAndTheDisplaysSafeAreaAgree) {
    // A notch of 80 at the top and a home bar of 40 below, 10 on each side.
    EXPECT_EQ(host::InsideInsets(10, 80, 10, 40, 1080, 1920), Rect(10, 40, 1060, 1800));
    EXPECT_EQ(host::InsideInsets(0, 0, 0, 0, 1080, 1920), Rect(0, 0, 1080, 1920));
    host::Display::Set(1080, 1920, 320);
    EXPECT_EQ(host::Display::FromTopLeft({10, 80, 1060, 1800}), Rect(10, 40, 1060, 1800));
}

}  // namespace
