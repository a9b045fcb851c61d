#pragma once
// The screens' parts of the script driver's state dump, as JSON text.
#include <string>

namespace Larkspur::Tanglewire {

class LevelListScreen;
class TopBar;

// {"pack":id or null,"first_visible":int,"last_visible":int,"views":int}: the level list's
// bound row range and how many row views its pool ever made; null without a screen.
std::string LevelListDumpJson(const LevelListScreen* screen);
// The top bar's header text as a JSON string; null without a top bar.
std::string HeaderDumpJson(const TopBar* topBar);

}  // namespace Larkspur::Tanglewire
