/*
 * Turns the three ad enumerations into fixed text for logs and the debug dump. The switches have
 * no default case, so a value outside the listed enumerators drops out of the switch and gets the
 * name of the zero value.
 */
#include "ads/AdTypes.h"

namespace Larkspur {

const char* AdStateName(AdState state) {
    switch (state) {
        case AdState::None:
            return "None";
        case AdState::Loading:
            return "Loading";
        case AdState::Loaded:
            return "Loaded";
        case AdState::Showing:
            return "Showing";
        case AdState::Shown:
            return "Shown";
        case AdState::Wait:
            return "Wait";
    }
    // An AdState cast from the number 9 would end here and read the same as a real None.
    return "None";
}

const char* ConsentTypeName(ConsentType consent) {
    switch (consent) {
        case ConsentType::Unknown:
            return "Unknown";
        case ConsentType::Personalized:
            return "Personalized";
        case ConsentType::NonPersonalized:
            return "NonPersonalized";
    }
    return "Unknown";
}

const char* UserLocationName(UserLocation location) {
    switch (location) {
        case UserLocation::Unknown:
            return "Unknown";
        case UserLocation::InEEA:
            return "InEEA";
        case UserLocation::NotInEEA:
            return "NotInEEA";
    }
    return "Unknown";
}

}  // namespace Larkspur
