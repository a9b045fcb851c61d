// Starting the desktop's opener program; the browser page has its own opener (host/web).
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "host/platform/LinkOpener.h"
#include "host/platform/Log.h"

extern char** environ;

namespace host {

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
        Log::Warning(std::string("[LinkOpener] Could not start ") + (*args)[0] + " (error " +
                     std::to_string(error) + ")");
        return;
    }
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace host
