/*
 * Supplies the default line colours as a new vector on each call.
 */
#include "board/BoardTheme.h"

namespace Larkspur::Tanglewire::BoardTheme {

std::vector<host::Color> DefaultLineColors() {
    return {Hex(0xFF1603), Hex(0x40FF84), Hex(0x7CA5FF), Hex(0xFFC12E), Hex(0xFF8310), Hex(0x00D2E4),
            Hex(0xD4008D), Hex(0xA92636), Hex(0xA667EA), Hex(0xE7E5F0), Hex(0x999999), Hex(0xEFFF0A),
            Hex(0x9E7352), Hex(0x3418FF), Hex(0x1BB181), Hex(0xFF82CA)};
}

}  // namespace Larkspur::Tanglewire::BoardTheme
