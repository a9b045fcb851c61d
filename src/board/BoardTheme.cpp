#include "board/BoardTheme.h"

namespace Larkspur::Tanglewire::BoardTheme {

std::vector<host::Color> DefaultLineColors() {
    return {Hex(0xFF3B30), Hex(0x34C759), Hex(0x2F7BFF), Hex(0xFFD60A), Hex(0xFF9500), Hex(0x32D2F5),
            Hex(0xFF2DAA), Hex(0xB0413E), Hex(0x9B59F6), Hex(0xF2F2F7), Hex(0x8E8E93), Hex(0xB4F000),
            Hex(0xD2B48C), Hex(0x5B6CFF), Hex(0x1ABC9C), Hex(0xFF8FC7)};
}

}  // namespace Larkspur::Tanglewire::BoardTheme
