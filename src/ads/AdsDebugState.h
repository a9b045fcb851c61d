#pragma once
// The advertising state as the script driver dumps it, one JSON object:
// {"initialized":bool,"consent":"Unknown"|"Personalized"|"NonPersonalized",
//  "location":"Unknown"|"InEEA"|"NotInEEA","banner":state,"interstitial":state,"reward":state,
//  "banner_visible":bool}
#include <string>

namespace Larkspur {

std::string AdsDebugStateJson();

}  // namespace Larkspur
