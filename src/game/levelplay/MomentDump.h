#pragma once
// The "moment" section of the script driver's state dump, as compact JSON text:
//   {"pulsing":["R_C",...],"celebrating":bool,"not_full_note":text or null,"not_full_told":bool,
//    "pack_banner":text or null}
// `pulsing` lists the cells ringing or pulsing now (a joined or broken pair's end points, the
// empty cells of the not-full nudge); `not_full_told` says the nudge was given this level visit.
#include <string>

namespace Larkspur::Tanglewire {

class BoardMoments;
class PackOpenBanner;

// Either may be null (its part then reads as nothing showing).
std::string MomentDumpJson(const BoardMoments* moments, const PackOpenBanner* banner);

}  // namespace Larkspur::Tanglewire
