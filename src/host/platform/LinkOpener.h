#pragma once
// Opening a link in the desktop's browser. The address goes to the desktop's opener as one
// argument, without a shell, and only web addresses (http, https) are let through, so a link
// from the scene or from outside can never become a command.
#include <optional>
#include <string>
#include <vector>

namespace host {

// Whether the address is an http or https link the desktop may open.
bool IsOpenableLink(const std::string& url);
// The opener's argument list for the address (the program first); nothing when it is refused.
std::optional<std::vector<std::string>> LinkOpenerArguments(const std::string& url);
// Starts the opener for the address and returns at once; a refused address only logs a warning.
// The window backends hand it over as their link opener; headless runs only log links.
void OpenLinkOnDesktop(const std::string& url);

}  // namespace host
