#include "host/render/TextMaskStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/DrawListPainter.h"
#include "host/render/RasterMask.h"
#include "host/render/SoftwareRasterizer.h"

namespace {

using host::Color;
using host::MaskView;
using host::TextMaskStore;
using host::Vec2;

// A run's whole box with ink only inside `ink` (x, y, w, h), graded so that every pixel differs.
std::vector<uint8_t> BoxWithInk(int w, int h, int ix, int iy, int iw, int ih) {
    std::vector<uint8_t> box(static_cast<size_t>(w) * h, 0);
    for (int y = iy; y < iy + ih; ++y)
        for (int x = ix; x < ix + iw; ++x)
            box[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(40 + (x * 7 + y * 13) % 216);
    return box;
}

constexpr int kSize = 64;
const Color kInk(1, 0.8f, 0.2f, 0.9f);

std::vector<uint32_t> Blend(const MaskView& mask, Vec2 topLeft, float scale, float degrees,
                            const std::optional<host::Rect>& clip) {
    std::vector<uint32_t> pixels(kSize * kSize);
    host::SoftwareRasterizer raster(pixels.data(), kSize, kSize, kSize);
    raster.Clear(Color::FromHex("#203040"));
    raster.BlendMask(mask, topLeft, scale, degrees, kInk, clip);
    return pixels;
}

// A trimmed run paints exactly what its whole box would, placed, scaled, turned or clipped.
TEST(TextMaskStore, TrimsToTheInkAndPaintsWhatTheWholeBoxWould) {
    struct Ink {
        int x, y, w, h;
    };
    const Ink inks[] = {{5, 4, 12, 9}, {0, 0, 30, 20}, {0, 7, 3, 13}, {29, 19, 1, 1}};
    struct Placement {
        Vec2 topLeft;
        float scale, degrees;
        std::optional<host::Rect> clip;
    };
    const Placement placements[] = {{{10.4f, 50.6f}, 1, 0, std::nullopt},
                                    {{10, 50}, 1, 0, host::Rect{14, 30, 9, 15}},
                                    {{8.3f, 55.2f}, 0.8f, 0, std::nullopt},
                                    {{20, 40}, 1.3f, 30, std::nullopt},
                                    {{30, 50}, 1, -90, host::Rect{20, 20, 12, 30}}};
    for (const Ink& ink : inks) {
        const std::vector<uint8_t> box = BoxWithInk(30, 20, ink.x, ink.y, ink.w, ink.h);
        TextMaskStore store;
        const MaskView kept = store.Keep("run", 20, false, box.data(), 30, 20, 30);
        EXPECT_EQ(kept.left, ink.x);
        EXPECT_EQ(kept.top, ink.y);
        EXPECT_EQ(kept.width, ink.w);
        EXPECT_EQ(kept.height, ink.h);
        EXPECT_EQ(store.Bytes(), static_cast<size_t>(ink.w * ink.h));
        for (const Placement& p : placements) {
            EXPECT_EQ(Blend(kept, p.topLeft, p.scale, p.degrees, p.clip),
                      Blend(MaskView(box.data(), 30, 20, 30), p.topLeft, p.scale, p.degrees, p.clip))
                << "ink at " << ink.x << "," << ink.y << ", " << p.degrees << " degrees, scale " << p.scale;
        }
    }
}

TEST(TextMaskStore, FindsRunsBySizeAndFaceAndKeepsBlankOnesAsBlank) {
    TextMaskStore store;
    const std::vector<uint8_t> ink = BoxWithInk(8, 8, 1, 1, 6, 6), blank(64, 0);
    store.Keep("Level 1", 12, false, ink.data(), 8, 8, 8);
    store.Keep("   ", 12, false, blank.data(), 8, 8, 8);
    EXPECT_TRUE(store.Find("Level 1", 12, false));
    EXPECT_FALSE(store.Find("Level 1", 13, false));
    EXPECT_FALSE(store.Find("Level 1", 12, true));
    EXPECT_FALSE(store.Find("Level 12", 12, false));
    // Blank is remembered, so it is not rendered again, and has nothing to blend.
    std::optional<MaskView> spaces = store.Find("   ", 12, false);
    ASSERT_TRUE(spaces);
    EXPECT_EQ(spaces->coverage, nullptr);
    EXPECT_EQ(store.Count(), 2u);
    EXPECT_EQ(store.Bytes(), 36u);
}

// Past the budget the runs used longest ago go first; the one just kept stays even when it alone
// is larger than the budget.
TEST(TextMaskStore, KeepsWithinItsBudgetLettingTheLeastRecentlyUsedGo) {
    TextMaskStore store(1000);
    const std::vector<uint8_t> run = BoxWithInk(10, 10, 0, 0, 10, 10), big = BoxWithInk(40, 40, 0, 0, 40, 40);
    for (int i = 0; i < 10; ++i) store.Keep("run " + std::to_string(i), 16, false, run.data(), 10, 10, 10);
    EXPECT_EQ(store.Bytes(), 1000u);
    ASSERT_TRUE(store.Find("run 0", 16, false));  // now the most recently used
    store.Keep("run 10", 16, false, run.data(), 10, 10, 10);
    EXPECT_EQ(store.Bytes(), 1000u);
    EXPECT_TRUE(store.Find("run 0", 16, false));
    EXPECT_FALSE(store.Find("run 1", 16, false));
    EXPECT_TRUE(store.Find("run 2", 16, false));

    const MaskView kept = store.Keep("big", 16, false, big.data(), 40, 40, 40);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.Bytes(), 1600u);
    EXPECT_EQ(kept.width, 40);
    EXPECT_TRUE(store.Find("big", 16, false));
}

TEST(TextMaskStore, LetsGoOfRunsUnusedForAWhile) {
    TextMaskStore store;
    const std::vector<uint8_t> run = BoxWithInk(4, 4, 0, 0, 4, 4);
    store.Keep("shown", 16, false, run.data(), 4, 4, 4);
    store.Keep("gone", 16, false, run.data(), 4, 4, 4);
    for (uint64_t frame = 0; frame < TextMaskStore::kUnusedFrames; ++frame) {
        ASSERT_TRUE(store.Find("shown", 16, false));
        store.EndFrame();
    }
    EXPECT_EQ(store.Count(), 2u);  // unused for exactly the allowed frames
    store.Find("shown", 16, false);
    store.EndFrame();
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_FALSE(store.Find("gone", 16, false));
    EXPECT_EQ(store.Bytes(), 16u);
}

// A scaled or turned run is resampled relative to its anchor pixel: the same pixels as sampling
// straight into the target, so a kept resampled mask serves wherever the run's phase is the same.
TEST(TextMaskStore, ResampledRunsPaintWhatSamplingIntoTheTargetWould) {
    const std::vector<uint8_t> box = BoxWithInk(30, 20, 2, 3, 25, 15);
    const MaskView whole(box.data(), 30, 20, 30);
    struct Turn {
        Vec2 topLeft;
        float scale, degrees;
    };
    const Turn turns[] = {{{10.4f, 50.6f}, 0.97f, 0},
                          {{6.75f, 40.2f}, 1.5f, 0},
                          {{20.5f, 45.5f}, 1, 30},
                          {{30.1f, 60.9f}, 0.8f, -120}};
    for (const Turn& t : turns) {
        std::vector<uint32_t> want(kSize * kSize);
        host::SoftwareRasterizer direct(want.data(), kSize, kSize, kSize);
        direct.Clear(Color::FromHex("#203040"));
        const Vec2 origin{t.topLeft.x, static_cast<float>(kSize) - t.topLeft.y};
        const uint32_t rgb = host::raster::Rgb(kInk), ca = host::raster::Channel(kInk.a, 256);
        host::raster::SampleTurnedMask(
            whole, origin, t.scale, t.degrees, {0, 0, kSize, kSize}, [&](int x, int y, uint32_t c) {
                uint32_t& px = want[static_cast<size_t>(y) * kSize + x];
                px = host::raster::BlendPixel(px, rgb, (host::raster::CoverageFactor(c) * ca) >> 8);
            });
        EXPECT_EQ(Blend(whole, t.topLeft, t.scale, t.degrees, std::nullopt), want)
            << t.degrees << " degrees, scale " << t.scale;
    }
}

// Counts what it is asked to render; every run is the same small block.
struct CountingMasks final : host::TextMaskSource {
    explicit CountingMasks(TextMaskStore* keep) : keep(keep) {}
    TextMaskStore* DrawnRuns() override { return keep; }
    MaskView Mask(const std::string&, int, bool) override {
        ++rendered;
        return {block.data(), 6, 5, 6};
    }
    TextMaskStore* keep;
    std::vector<uint8_t> block = BoxWithInk(6, 5, 0, 0, 6, 5);
    int rendered = 0;
};

std::vector<uint32_t> Paint(host::TextMaskSource& masks, Vec2 at, float pixelSize, float degrees) {
    std::vector<uint32_t> pixels(kSize * kSize);
    host::SoftwareRasterizer raster(pixels.data(), kSize, kSize, kSize);
    raster.Clear(Color::Black());
    host::DrawList list;
    host::TextCommand text;
    text.pixelSize = pixelSize;
    text.rotation = degrees;
    text.runs.push_back({"run", kInk, at, 6});
    list.AddText(text, std::nullopt, nullptr);
    host::PaintDrawList(list, raster, masks);
    return pixels;
}

// A run drawn at a scale is resampled once while it stays put, or moves by whole pixels keeping
// its phase exactly (whole steps of a binary fraction); a move within its pixel resamples it
// anew. The pixels are those of resampling every time.
TEST(TextMaskStore, ScaledRunsAreResampledOnceWhereTheyStay) {
    struct Case {
        float pixelSize, degrees;
    };
    for (const Case c : {Case{12.4f, 0}, Case{12, 25}}) {
        TextMaskStore store;
        CountingMasks kept(&store), fresh(nullptr);
        auto both = [&](Vec2 at) {
            EXPECT_EQ(Paint(kept, at, c.pixelSize, c.degrees), Paint(fresh, at, c.pixelSize, c.degrees))
                << "at " << at.x << ", " << at.y;
        };
        both({10.25f, 40.625f});
        both({10.25f, 40.625f});
        both({25.25f, 30.625f});
        EXPECT_EQ(kept.rendered, 1);
        EXPECT_EQ(store.Count(), 1u);  // this source keeps no rendered runs, only drawn ones
        both({10.75f, 40.625f});
        EXPECT_EQ(store.Count(), 2u);
        EXPECT_EQ(fresh.rendered, 4);
    }
}

}  // namespace
