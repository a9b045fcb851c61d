#pragma once
// The driver's "dump": one line of compact JSON with the frame, the game time, the providers'
// sections and the log lines written since the previous dump.
#include <string>

namespace Larkspur::Tanglewire {

struct AppServices;
class LogTap;

std::string BuildStateDump(const AppServices& services, LogTap& log);

}  // namespace Larkspur::Tanglewire
