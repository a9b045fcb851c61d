#pragma once
// The script's text as a stream, read straight from a file descriptor (a file, a pipe or the
// terminal) so that a shutdown signal ends the wait for the next line at once.
#include <array>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace Larkspur::Tanglewire {

class ScriptSource {
public:
    // "-" is standard input; nothing when the file cannot be opened.
    static std::unique_ptr<ScriptSource> Open(const std::string& path);
    ~ScriptSource();
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    std::istream& Stream() { return stream_; }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd) : fd_(fd) {}

    protected:
        int_type underflow() override;

    private:
        int fd_;
        std::array<char, 4096> data_{};
    };

    ScriptSource(int fd, bool owned);
    int fd_;
    bool owned_;
    Buffer buffer_;
    std::istream stream_;
};

}  // namespace Larkspur::Tanglewire
