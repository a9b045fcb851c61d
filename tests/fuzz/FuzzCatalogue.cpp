// The catalogue reader on any text: bad entries are skipped, what is kept is well formed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/content/CatalogueLoader.h"

using Larkspur::Tanglewire::CatalogueLoader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bundles =
        CatalogueLoader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    for (auto& bundle : bundles)
        for (auto& pack : bundle.packInfos) {
            (void)pack.LevelDatas();
            (void)pack.packId.size();
        }
    return 0;
}
