/*
 * Reads whole files and replaces them so that a crash or a failed write leaves the old contents or
 * the new, not a mixture. A write follows links to the real file, fills a fresh temporary beside
 * it, syncs that and renames it over the target. Reading refuses anything but a regular file of
 * limited size. Two helpers clear away the temporaries of interrupted writes and rename a file out
 * of the way.
 */
#include "framework/save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

// write may take only part: of 10 bytes it may accept 4, and the next round offers the other 6. A
// call interrupted by a signal is repeated; a result of 0 counts as failure, so the loop cannot
// spin.
bool WriteAllBytes(int fd, std::string_view contents) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not worth failing over.
void SyncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path and lies in the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

FileRead ReadWholeFile(const std::string& path, size_t maxBytes) {
    FileRead result;
    auto fail = [&result](std::string why) {
        result.outcome = FileRead::Outcome::Failed;
        result.error = std::move(why);
        result.text.clear();
        return result;
    };
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is not a failure: the result goes back as default-made.
        if (errno == ENOENT) return result;
        return fail(ErrorText(errno));
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read.
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(ErrorText(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(info.st_mode) ? ErrorText(EISDIR) : "not a regular file");
    }
    // Tested before reserve, so an oversized file costs no memory; exactly maxBytes is allowed.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    result.text.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return fail(ErrorText(code));
        }
        if (n == 0) break;
        result.text.append(buffer, static_cast<size_t>(n));
        if (result.text.size() > maxBytes) {  // it grew while being read
            ::close(fd);
            return fail("larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    result.outcome = FileRead::Outcome::Read;
    return result;
}

namespace {

// The file a write replaces: `path` itself, or where its chain of links ends. Replacing the link
// itself would cut the player's file off from the game without a word.
std::optional<std::string> WriteTarget(const std::string& path, std::string& error) {
    std::filesystem::path at = path;
    // Links that lead back to each other run out of hops and end as ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            if (errno == ENOENT) return at.string();  // a new file; its folder is checked on open
            error = ErrorText(errno);
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            std::error_code ec;
            std::filesystem::path next = std::filesystem::read_symlink(at, ec);
            if (ec) {
                error = ec.message();
                return std::nullopt;
            }
            at = next.is_absolute() ? next : at.parent_path() / next;
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            error = at == path ? "it is not a regular file"
                               : "its link points at " + at.string() + ", which is not a regular file";
            return std::nullopt;
        }
        return at.string();
    }
    error = ErrorText(ELOOP);
    return std::nullopt;
}

// "<file>.tmp-<process>-<n>": no two writers, in one process or in two, ever share one.
std::string TemporaryFor(const std::string& target) {
    static std::atomic<unsigned long long> next{0};
    return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(next.fetch_add(1) + 1);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
    std::optional<std::string> target = WriteTarget(path, error);
    if (!target) return false;
    // In the target's own folder, because rename cannot cross file systems.
    const std::string temp = TemporaryFor(*target);
    // O_EXCL makes the open fail when the name is taken, say by a leftover of an earlier process
    // with the same id, instead of writing into that file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    // The data is synced before the rename; the other way round, a power cut could leave the new
    // name on an empty or partial file.
    bool ok = WriteAllBytes(fd, contents) && ::fsync(fd) == 0;
    int code = errno;
    // A late write error can show up at close; an earlier error is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temp.c_str(), target->c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        error = ErrorText(code);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(*target);
    return true;
}

// Call it while no write to this file is under way: it would remove that writer's temporary, and
// the rename would then fail.
void RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path file = path;
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code kind;
        // is_regular_file follows links, so links are ruled out separately; what cannot be removed
        // is left.
        if (name.starts_with(prefix) && entry.is_regular_file(kind) && !entry.is_symlink(kind))
            std::filesystem::remove(entry.path(), kind);
    }
}

std::optional<std::string> MoveFileAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".bad-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        // rename would silently overwrite an existing file, so a taken name leads to the next:
        // base, base-2, up to base-999. A name that cannot be checked is skipped too.
        if (std::filesystem::exists(target, ec) || ec) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
        SyncFolder(target);
        return target;
    }
    return std::nullopt;
}

}  // namespace Larkspur
