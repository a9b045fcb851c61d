// The colour-blind aid as the player sees it: the board drawn to pixels with and without the
// symbols on its end points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardTheme.h"
#include "board/EndSymbol.h"
#include "board/GameGrid.h"
#include "board/GameGridBuilder.h"
#include "board/LevelSaveData.h"
#include "host/platform/Display.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/ui/Canvas.h"
#include "levels/LevelData.h"

namespace {

using Larkspur::Tanglewire::EndSymbol;
using Larkspur::Tanglewire::GameGrid;
using Larkspur::Tanglewire::LevelData;
using Larkspur::Tanglewire::LevelSaveData;

// The display and the renderer share this size, so a screen position the board reports can be used
// directly as a pixel position.
constexpr int kSize = 640;

// 16 lines on 4 rows of 8: line i joins the two cells of pair i, so every colour and every
// symbol is on the board once.
std::string SixteenLines() {
    std::string cells, coords;
    for (int r = 0; r < 4; ++r) cells += std::string(r ? "," : "") + "[0,0,0,0,0,0,0,0]";
    for (int i = 0; i < 16; ++i) {
        const int r = i / 4, c = (i % 4) * 2;
        coords += (i ? ",[" : "[") + std::to_string(r) + "," + std::to_string(c) + "," + std::to_string(r) +
                  "," + std::to_string(c + 1) + "]";
    }
    return "sixteen\n{\"rows\":4,\"cols\":8,\"cells\":[" + cells + "],\"line_coords\":[" + coords + "]}";
}

struct SymbolsDrawing : ::testing::Test {
    // The display gets its size before any node is built, and one tick runs with the level in
    // place before a test draws the scene.
    SymbolsDrawing() {
        host::Display::Set(kSize, kSize, 160);
        host::Node* canvas = scene.CreateNode("canvas");
        canvas->AddComponent<host::Canvas>();
        host::Node* area = canvas->CreateChild("board");
        area->Transform().StretchToParent();
        board = Larkspur::Tanglewire::BuildGameGrid(*area);
        board->Initialize();
        level = std::make_unique<LevelData>(host::TextAsset::FromText("sixteen", SixteenLines()), "pack", 0);
        board->SetupLevel(level.get(), &save);
        scene.Tick(1 / 60.0f);
    }
    // The display settings outlive the fixture, so they are set to 1080 x 1920 at 320 for whatever
    // runs next in the same process.
    ~SymbolsDrawing() override { host::Display::Set(1080, 1920, 320); }

    // The end point dot of (row, col) as drawn: every pixel inside it, row by row.
    std::vector<host::Color> Dot(int row, int col) {
        // The cell must be on the board, as value() throws on an empty optional, and the scene
        // must have been drawn before its pixels are read. The radius does not depend on the cell,
        // so all dots have equally many pixels and index p is the same spot in each.
        const host::Vec2 centre = board->CellScreenCenter(row, col).value();
        const int radius = static_cast<int>(board->CurrentCellSize() * scale() * 0.28f);
        std::vector<host::Color> out;
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x)
                if (x * x + y * y <= radius * radius)
                    out.push_back(
                        renderer.PixelAt(static_cast<int>(centre.x) + x, static_cast<int>(centre.y) + y));
        return out;
    }
    float scale() const { return board->gridContainer->LocalToWorld().ScaleX(); }
    // Two colours match when red, green and blue each differ by less than 0.1; alpha is ignored.
    static bool Near(host::Color a, host::Color b) {
        return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
    }
    // Which pixels of the dot carry the symbol's tone rather than the line colour.
    std::vector<bool> Mask(int line) {
        const int row = line / 4, col = (line % 4) * 2;
        // The tone follows from the line's colour, so it is looked up for each line. The mask then
        // holds shape alone, which lets symbols on different colours be compared. Only the left
        // end point is read.
        const host::Color tone = EndSymbol::ToneFor(board->GetLineColor(line));
        std::vector<bool> mask;
        for (host::Color c : Dot(row, col)) mask.push_back(Near(c, tone));
        return mask;
    }

    host::Scene scene;
    GameGrid* board = nullptr;
    std::unique_ptr<LevelData> level;
    LevelSaveData save;
    host::SdlFonts fonts;
    // Constructed from fonts, so it has to stay declared after them.
    host::OffscreenRenderer renderer{kSize, kSize, fonts};
};

TEST_F(SymbolsDrawing, EveryEndPointChangesWhenTheSymbolsGoOnAndBackWhenTheyGoOff) {
    ASSERT_TRUE(renderer.IsReady());
    auto drawAll = [&] {
        renderer.DrawScene(scene);
        std::vector<std::vector<host::Color>> dots;
        // The dot of an end point lands at index line * 2 + end, which is why the failure message
        // can recover the line as i / 2.
        for (int line = 0; line < 16; ++line)
            for (int end = 0; end < 2; ++end) dots.push_back(Dot(line / 4, (line % 4) * 2 + end));
        return dots;
    };
    const auto plain = drawAll();
    board->SetShowSymbols(true);
    // No tick runs between the switch and this draw, so the symbols have to appear without waiting
    // for a frame.
    const auto marked = drawAll();
    for (size_t i = 0; i < plain.size(); ++i) {
        int changed = 0;
        for (size_t p = 0; p < plain[i].size(); ++p) changed += Near(plain[i][p], marked[i][p]) ? 0 : 1;
        EXPECT_GT(changed, static_cast<int>(plain[i].size()) / 10)
            << "end point " << i << " of line " << i / 2;
    }
    board->SetShowSymbols(false);
    const auto again = drawAll();
    for (size_t i = 0; i < plain.size(); ++i)
        for (size_t p = 0; p < plain[i].size(); ++p)
            ASSERT_TRUE(Near(plain[i][p], again[i][p])) << "end point " << i << " keeps a symbol";
}

TEST_F(SymbolsDrawing, TheSixteenSymbolsAreDistinct) {
    board->SetShowSymbols(true);
    renderer.DrawScene(scene);
    std::vector<std::vector<bool>> masks;
    masks.reserve(16);
    for (int line = 0; line < 16; ++line) masks.push_back(Mask(line));
    for (int a = 0; a < 16; ++a) {
        // A blank mask could still differ from the fifteen others, so each symbol must also cover
        // more than a tenth of its dot.
        int inked = 0;
        for (bool b : masks[a]) inked += b ? 1 : 0;
        EXPECT_GT(inked, static_cast<int>(masks[a].size()) / 10) << "symbol " << a << " barely shows";
        // Starting at a + 1 compares each of the 120 pairs once. Asking for more than a twentieth
        // of the pixels to differ rejects near twins as well as exact ones.
        for (int b = a + 1; b < 16; ++b) {
            int differ = 0;
            for (size_t p = 0; p < masks[a].size(); ++p) differ += masks[a][p] != masks[b][p] ? 1 : 0;
            EXPECT_GT(differ, static_cast<int>(masks[a].size()) / 20) << "symbols " << a << " and " << b;
        }
    }
}

}  // namespace
