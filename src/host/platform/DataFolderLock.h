#pragma once
// One copy of the game at a time writes a data folder: a claim held through an exclusive lock on
// "tanglewire.lock" in the folder, released when the claim goes (or the process dies, however it
// dies). Saves of two copies would otherwise overwrite each other's progress. Claims inside one
// process share the lock, so two scenes of one process (tests, tools) both keep theirs. In the
// browser the page keeps a second tab out itself, and every claim is granted.
#include <memory>
#include <string>

namespace host {

class DataFolderLock {
public:
    enum class Outcome {
        Held,       // this process has the folder
        Elsewhere,  // another process has it
        Failed,     // no lock could be made (the folder is not writable, say): nobody is kept out
    };
    struct Claim {
        Outcome outcome = Outcome::Failed;
        std::shared_ptr<DataFolderLock> lock;  // while Held: keep it as long as the folder is written
        bool first = false;                    // Held, and nobody else in this process had it before
        std::string error;                     // Failed: why
    };
    static Claim Take(const std::string& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    [[maybe_unused]] int fd_;  // the lock file (the page's claims hold none)
};

}  // namespace host
