// The desktop's claim on a data folder: flock on a file of the folder. The browser page has its
// own (host/web).
#include "host/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace host {

namespace {
std::mutex registryMutex;
// The claims alive in this process, by folder.
std::map<std::string, std::weak_ptr<DataFolderLock>>& Registry() {
    static std::map<std::string, std::weak_ptr<DataFolderLock>> claims;
    return claims;
}
std::string Canonical(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder : path.string();
}
}  // namespace

DataFolderLock::Claim DataFolderLock::Take(const std::string& folder) {
    std::lock_guard guard(registryMutex);
    const std::string key = Canonical(folder);
    Claim claim;
    if (std::shared_ptr<DataFolderLock> held = Registry()[key].lock()) {
        claim.outcome = Outcome::Held;
        claim.lock = std::move(held);
        return claim;
    }
    const std::string file = (std::filesystem::path(folder) / "tanglewire.lock").string();
    // Close-on-exec: a program the game starts (the link opener) must not keep the folder.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        claim.error = std::generic_category().message(errno);
        return claim;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            claim.outcome = Outcome::Elsewhere;
        } else {
            claim.error = std::generic_category().message(code);
        }
        return claim;
    }
    claim.outcome = Outcome::Held;
    claim.lock = std::shared_ptr<DataFolderLock>(new DataFolderLock(fd));
    claim.first = true;
    Registry()[key] = claim.lock;
    return claim;
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);  // releases the lock
}

}  // namespace host
