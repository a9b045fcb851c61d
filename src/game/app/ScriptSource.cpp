/*
 * Opens a script file or standard input and feeds its bytes to an istream through a custom stream
 * buffer. Open picks the descriptor and underflow refills the buffer, waiting in slices of at most
 * 100 ms so that the shutdown flag is looked at between them. A signal, a failed poll or read, and
 * the real end of input look alike to the reader: end of stream.
 */
#include "game/app/ScriptSource.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "game/app/ShutdownSignal.h"

namespace Larkspur::Tanglewire {

std::unique_ptr<ScriptSource> ScriptSource::Open(const std::string& path) {
    if (path == "-") return std::unique_ptr<ScriptSource>(new ScriptSource(STDIN_FILENO, false));
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::unique_ptr<ScriptSource>(new ScriptSource(fd, true));
}

ScriptSource::ScriptSource(int fd, bool owned) : fd_(fd), owned_(owned), buffer_(fd), stream_(&buffer_) {}

// Standard input is left open because this object did not open it.
ScriptSource::~ScriptSource() {
    if (owned_) ::close(fd_);
}

ScriptSource::Buffer::int_type ScriptSource::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (ShutdownSignal::Received()) return traits_type::eof();
        // Wake up now and then to look at the signal flag while a terminal or pipe is quiet.
        pollfd p{fd_, POLLIN, 0};
        int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return traits_type::eof();
        if (ready <= 0) continue;
        ssize_t n = ::read(fd_, data_.data(), data_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return traits_type::eof();
        // The end pointer is set from n, so a short read never exposes bytes left from a longer
        // one.
        setg(data_.data(), data_.data(), data_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace Larkspur::Tanglewire
