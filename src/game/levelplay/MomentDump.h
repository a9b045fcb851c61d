#pragma once
// The "moment" section of the script driver's state dump, as compact JSON text:
//   {"pulsing":["R_C",...],"celebrating":bool,"not_full_note":text or null,"not_full_told":bool,
//    "pack_banner":text or null,"locked_pack_stars":text or null}
// `pulsing` lists the cells ringing or pulsing now (a joined or broken pair's end points, the
// empty cells of the not-full nudge); `not_full_told` says the nudge was given this level visit;
// `locked_pack_stars` is the "Pack locked" popup's stars line ("12 / 40") while it is open.
#include <string>

namespace Larkspur::Tanglewire {

class BoardMoments;
class PackLockedPopup;
class PackOpenBanner;

// Any may be null (its part then reads as nothing showing).
std::string MomentDumpJson(const BoardMoments* moments, const PackOpenBanner* banner,
                           const PackLockedPopup* lockedPopup);

}  // namespace Larkspur::Tanglewire
