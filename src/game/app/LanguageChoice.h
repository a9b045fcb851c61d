#pragma once
// Which language a run speaks, decided before the scene is built (the screens set their texts as
// they are built): --lang (the page's lang=), else the player's choice kept in the save file's
// "preferences" record, else the system's (LC_ALL, LC_MESSAGES, LANG on the desktop; the
// browser's languages in the page), else English.
#include <string>
#include <vector>

#include "game/app/AppOptions.h"

namespace Larkspur::Tanglewire {

// The desktop's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::vector<std::string> EnvironmentLocales();

// The language the player chose in the save file at `savePath`; empty when none is kept (or the
// file cannot be read: the save manager reports that itself).
std::string SavedLanguage(const std::string& savePath);

std::string ChooseLanguage(const AppOptions& options, const std::string& savePath);

}  // namespace Larkspur::Tanglewire
