// One drag step on a full-size board: the head of a line moves by one cell, the crossed lines
// are re-marked and the whole board is redrawn. 15 x 15 cells, 16 lines, most cells filled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameGrid.h"
#include "board/GameGridBuilder.h"
#include "board/LevelSaveData.h"
#include "host/platform/Display.h"
#include "host/platform/Resources.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Text.h"
#include "levels/LevelData.h"

namespace {

using Larkspur::Tanglewire::CellPos;
using Larkspur::Tanglewire::GameGrid;

constexpr int kSize = 15;

// Rows 0..13 are one line each; the last row holds two.
std::vector<std::vector<CellPos>> Solution() {
    std::vector<std::vector<CellPos>> lines;
    for (int r = 0; r < kSize - 1; ++r) {
        auto& line = lines.emplace_back();
        for (int c = 0; c < kSize; ++c) line.emplace_back(r, c);
    }
    for (int half = 0; half < 2; ++half) {
        auto& line = lines.emplace_back();
        for (int c = half * 7; c < (half == 0 ? 7 : kSize); ++c) line.emplace_back(kSize - 1, c);
    }
    return lines;
}

std::string LevelText(const std::vector<std::vector<CellPos>>& lines) {
    std::string text = "bench\n{\"rows\":15,\"cols\":15,\"cells\":[";
    for (int r = 0; r < kSize; ++r) {
        text.append(r == 0 ? "[" : ",[");
        for (int c = 0; c < kSize; ++c) text.append(c == 0 ? "0" : ",0");
        text.append("]");
    }
    text.append("],\"line_coords\":[");
    for (size_t i = 0; i < lines.size(); ++i) {
        text.append(i == 0 ? "[" : ",[");
        for (size_t k = 0; k < lines[i].size(); ++k) {
            if (k > 0) text.append(",");
            text.append(std::to_string(lines[i][k].row)).append(",").append(std::to_string(lines[i][k].col));
        }
        text.append("]");
    }
    text.append("]}");
    return text;
}

void BM_DragOneCell(benchmark::State& state) {
    host::Display::Set(1080, 1920, 320);
    host::Scene scene;
    host::PointerRouter router(scene);
    host::Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();
    host::Node* area = canvas->CreateChild("board");
    area->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {984, 984});
    GameGrid* board = Larkspur::Tanglewire::BuildGameGrid(*area);
    board->moveAmountText = canvas->CreateChild("moves")->AddComponent<host::Text>();
    board->lineAmountText = canvas->CreateChild("lines")->AddComponent<host::Text>();
    board->fillAmountText = canvas->CreateChild("fill")->AddComponent<host::Text>();
    board->Initialize();

    auto solution = Solution();
    Larkspur::Tanglewire::LevelData level(host::TextAsset::FromText("bench", LevelText(solution)), "bench",
                                          0);
    Larkspur::Tanglewire::LevelSaveData save;
    // Every line but the first drawn in full; the first is drawn by the benchmark.
    save.placedLineSegments = solution;
    (*save.placedLineSegments)[0] = {solution[0].front(), solution[0].back()};
    board->SetupLevel(&level, &save);
    scene.Tick(1 / 60.0f);

    auto centre = [&](int col) { return *board->CellScreenCenter(0, col); };
    router.Press(0, centre(0));
    int col = 1, step = 1;
    for (auto _ : state) {
        router.Move(0, centre(col));
        // Out along the row and back again: each event moves the head by one cell.
        if (col + step < 1 || col + step > kSize - 2) step = -step;
        col += step;
    }
    router.Release(0, centre(col));
}
BENCHMARK(BM_DragOneCell)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
