#include "board/GameGridBuilder.h"

#include "board/BoardLoupe.h"
#include "board/BoardMoments.h"
#include "board/BoardTheme.h"
#include "board/EndSymbol.h"
#include "board/GameGrid.h"
#include "board/GridCellTemplate.h"
#include "host/scene/Node.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask.h"

namespace Larkspur::Tanglewire {

GameGrid* BuildGameGrid(host::Node& area) {
    auto* board = area.AddComponent<GameGrid>();

    host::Node* container = area.CreateChild("grid_container");
    container->Transform().StretchToParent();
    // Invisible, but it catches every press over the board's area, cells or not.
    auto* hitArea = container->AddComponent<host::Image>();
    hitArea->color = host::Color::Clear();

    // The board's effects: over the cells, under the cursor, never in the pointer's way.
    host::Node* momentLayer = area.CreateChild("moment_layer");
    momentLayer->Transform().StretchToParent();
    auto* moments = area.AddComponent<BoardMoments>();
    moments->board = board;
    moments->layer = &momentLayer->Transform();
    board->moments = moments;

    // The cursor never spills over the counters and buttons around the board: its layer clips
    // it to the board (sized to the cells at every level set-up).
    host::Node* cursorLayer = area.CreateChild("cursor_layer");
    cursorLayer->Transform().StretchToParent();
    cursorLayer->AddComponent<host::RectMask>();
    host::Node* cursorNode = cursorLayer->CreateChild("cursor");
    auto* cursor = cursorNode->AddComponent<host::Image>();
    cursor->shape = host::ImageShape::Ellipse;
    cursor->raycastTarget = false;
    host::Node* symbolNode = cursorNode->CreateChild("cursor_symbol");
    symbolNode->Transform().StretchToParent();
    auto* symbol = symbolNode->AddComponent<EndSymbol>();
    symbol->raycastTarget = false;
    // The cursor is wider than a cell; its symbol keeps the end points' size.
    symbol->size = BoardTheme::kSymbolSize / BoardTheme::kCursorDiameter;
    symbol->SetEnabled(false);
    cursorNode->SetActive(false);

    // The loupe may reach past the board (above it, beside it): its layer clips nothing.
    host::Node* loupeLayer = area.CreateChild("loupe_layer");
    loupeLayer->Transform().StretchToParent();
    auto* loupe = area.AddComponent<BoardLoupe>();
    loupe->board = board;
    loupe->layer = &loupeLayer->Transform();
    loupe->cellTemplate = MakeGridCellTemplate();
    loupe->Build();
    board->loupe = loupe;

    board->gridContainer = &container->Transform();
    board->gridCellTemplate = MakeGridCellTemplate();
    board->lineColors = BoardTheme::DefaultLineColors();
    board->cursorImage = cursor;
    board->cursorSymbol = symbol;
    return board;
}

}  // namespace Larkspur::Tanglewire
