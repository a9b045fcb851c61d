// In the page the folder lives in this tab's memory and the page keeps a second tab from using
// the same storage, so every claim is granted and no lock file is made (the page copies every
// file of the folder into the browser's storage).
#include "host/platform/DataFolderLock.h"

namespace host {

DataFolderLock::Claim DataFolderLock::Take(const std::string&) {
    Claim claim;
    claim.outcome = Outcome::Held;
    claim.lock = std::shared_ptr<DataFolderLock>(new DataFolderLock(-1));
    claim.first = true;
    return claim;
}

DataFolderLock::~DataFolderLock() = default;

}  // namespace host
