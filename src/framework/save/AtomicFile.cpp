/*
 * Wraps POSIX file calls so that a whole file can be read, replaced or set aside, with failures
 * handed back as values. Replacing goes through a sibling file: write, fsync, close, rename, then
 * a sync of the folder, and any failure before the rename leaves the target untouched.
 */
#include "framework/save/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Larkspur {

namespace {
std::string ErrorText(int code) {
    return std::generic_category().message(code);
}

bool WriteAllBytes(int fd, std::string_view contents) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        // A signal that interrupts the call before any byte is taken is no failure; the same range
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take fewer bytes than asked: if 4 of 10 go through, the next call starts at
        // offset 4 with 6 left.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not worth failing over.
void SyncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, so the current directory is synced instead.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

FileRead ReadWholeFile(const std::string& path) {
    FileRead result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist stays Missing; every other open error is Failed, which
        // lets the caller tell a first start from an unreadable file.
        if (errno == ENOENT) return result;
        result.outcome = FileRead::Outcome::Failed;
        result.error = ErrorText(errno);
        return result;
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.outcome = FileRead::Outcome::Failed;
            result.error = ErrorText(errno);
            // Earlier chunks may already be in the text; a failed read must not hand out part of a
            // file.
            result.text.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.outcome = FileRead::Outcome::Read;
    return result;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    // The data has to reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    bool ok = WriteAllBytes(fd, contents) && ::fsync(fd) == 0;
    // Taken at once, because close and unlink can overwrite errno.
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        error = ErrorText(code);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

std::optional<std::string> MoveFileAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".bad-" + stamp;
    // rename would silently replace an existing target, so a free name is looked for first: the
    // plain stamp, then "-2" up to "-999". A name that cannot be checked counts as taken.
    for (int n = 1; n < 1000; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(target, ec) || ec) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
        SyncFolder(target);
        return target;
    }
    return std::nullopt;
}

}  // namespace Larkspur
