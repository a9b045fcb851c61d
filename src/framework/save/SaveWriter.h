#pragma once
// SaveWriter: puts save texts on disk for the SaveManager, on a thread of its own so that no
// frame waits for the disk. Only the newest text matters: one handed over while another still
// waits replaces it, so a burst of changes costs one write. Texts are shared, not copied, and the
// one last known to be on disk is kept, so an unchanged save can be skipped.
//
// Without threads (the browser page) a text handed over is written at once, by the caller.
// The thread starts with the first text handed over, and stops (after the write under way) when
// the writer is destroyed; a text still waiting then is dropped, since a final save follows.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Larkspur {

class SaveWriter {
public:
    using Text = std::shared_ptr<const std::string>;

    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Main thread: writes the text to `path` soon, replacing a text that still waits.
    void Submit(std::string path, Text text);
    // Main thread: waits for the write under way (if any), drops the one waiting, then writes the
    // text here and now unless the file holds it already; false (with `error`) when it could not
    // be written.
    bool WriteNow(const std::string& path, const Text& text, std::string& error);

    // The newest text known to be on disk (written, or read back at start); null when none is.
    Text Written() const;
    void SetWritten(Text text);
    // Why the latest write of the thread failed, once; nothing when none failed since last asked.
    std::optional<std::string> TakeFailure();

private:
    void Loop();
    // Writes and notes the outcome; the caller holds no lock.
    bool Write(const std::string& path, const Text& text, std::string& error);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::pair<std::string, Text>> waiting_;  // path and text
    bool busy_ = false;
    bool stopping_ = false;
    Text written_;
    std::optional<std::string> failure_;
    std::thread thread_;
};

}  // namespace Larkspur
