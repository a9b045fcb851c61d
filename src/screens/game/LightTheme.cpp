#include "screens/game/LightTheme.h"

namespace Larkspur::Tanglewire {

host::Appearance::ColorSwaps LightThemeSwaps() {
    auto hex = [](const char* h) { return host::Color::FromHex(h); };
    // Texts keep at least 4.5:1 against the page and the panels; the star and the success mark
    // darken so they still read on white.
    return {
        {hex("#0F1420"), hex("#EEF1F6")},  // background
        {hex("#1C2333"), hex("#FFFFFF")},  // panel
        {hex("#2C3548"), hex("#D3D9E4")},  // panel border, quiet buttons, switch track
        {hex("#25304A"), hex("#DDE5F5")},  // the bright pack card
        {hex("#2B3B5C"), hex("#B9C7E2")},  // primary disabled
        {hex("#F2F4F8"), hex("#151A24")},  // text
        {hex("#9AA3B5"), hex("#5B6477")},  // secondary text, a switch that is off
        {hex("#FFC83D"), hex("#B57A00")},  // star
        {hex("#34C759"), hex("#1F9D48")},  // success
    };
}

}  // namespace Larkspur::Tanglewire
