#pragma once
// What the script driver needs from the game, filled in by whoever builds the scene: where the
// board's cells are, and providers of the state dump's sections (each returns JSON text).
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/math/Vec.h"

namespace Larkspur::Tanglewire {

struct AppServices {
    using JsonProvider = std::function<std::string()>;

    // Centre of the board cell (row, col) in screen pixels, origin at the bottom left.
    std::function<std::optional<host::Vec2>(int row, int col)> cellCenter;

    // Dump sections; an empty provider dumps null ([] for the lists).
    JsonProvider screen;     // a JSON string or null
    JsonProvider backStack;  // a JSON array
    JsonProvider popups;     // a JSON array, oldest first
    JsonProvider board;
    JsonProvider progress;

    // Extra top-level sections, dumped after "log" in the order they were added.
    void AddDumpSection(std::string name, JsonProvider provider) {
        extraSections_.emplace_back(std::move(name), std::move(provider));
    }
    const std::vector<std::pair<std::string, JsonProvider>>& ExtraSections() const { return extraSections_; }

private:
    std::vector<std::pair<std::string, JsonProvider>> extraSections_;
};

}  // namespace Larkspur::Tanglewire
