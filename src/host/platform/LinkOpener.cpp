#include "host/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <thread>

#include "host/platform/Application.h"
#include "host/platform/Log.h"

extern char** environ;

namespace host {

namespace {

constexpr const char* kOpener = "xdg-open";

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableLink(const std::string& url) {
    size_t schemeEnd = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeEnd = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeEnd = 7;
    else
        return false;
    if (url.size() == schemeEnd) return false;  // no host
    // Control characters and spaces have no place in an address.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::optional<std::vector<std::string>> LinkOpenerArguments(const std::string& url) {
    if (!IsOpenableLink(url)) return std::nullopt;
    return std::vector<std::string>{kOpener, url};
}

void OpenLinkOnDesktop(const std::string& url) {
    auto args = LinkOpenerArguments(url);
    if (!args) {
        Log::Warning("[LinkOpener] Refused to open a link that is not an http or https address: " + url);
        return;
    }
    std::vector<char*> argv;
    for (std::string& a : *args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Warning(std::string("[LinkOpener] Could not start ") + kOpener + " (error " +
                     std::to_string(error) + ")");
        return;
    }
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

void InstallDesktopLinkOpener() {
    if (Application::IsHeadless()) return;
    Application::SetUrlOpener(&OpenLinkOnDesktop);
}

}  // namespace host
