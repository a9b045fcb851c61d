#include "host/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace host {

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload returns false on a failed lookup instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets failbit on buffer, not on in, so it gives an empty string.
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

bool Files::WriteAll(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Flushed before the check, so an error in writing buffered bytes still shows in the result.
    out.flush();
    return static_cast<bool>(out);
}

namespace {

// Every byte to `fd`, then the close (some file systems report a full disk only there); 0 or
// the error number.
int WriteAndClose(int fd, std::string_view contents) {
    int code = 0;
    for (size_t done = 0; done < contents.size() && code == 0;) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0)
            code = EIO;
        else if (errno != EINTR)
            code = errno;
    }
    if (::close(fd) != 0 && code == 0) code = errno;
    return code;
}

}  // namespace

bool Files::WriteWhole(const std::string& path, std::string_view contents, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link is followed, so the file it names is replaced and the link stays; a dangling one is
    // written through.
    std::string target = path;
    bool inPlace = false;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path real = fs::canonical(path, ec);
        if (ec)
            inPlace = true;
        else
            target = real.string();
    }
    // Devices, pipes and folders are opened as they are: nothing can be renamed over them.
    const fs::file_status status = fs::status(target, ec);
    inPlace = inPlace || (fs::exists(status) && !fs::is_regular_file(status));
    const std::string written = inPlace ? target : target + ".tmp";
    const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int code = fd < 0 ? errno : WriteAndClose(fd, contents);
    if (code == 0 && !inPlace && std::rename(written.c_str(), target.c_str()) != 0) code = errno;
    if (code == 0) return true;
    error = std::generic_category().message(code);
    if (fd >= 0 && !inPlace) ::unlink(written.c_str());
    return false;
}

std::string Files::Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace host
