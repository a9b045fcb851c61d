/*
 * Runs one whole-file write against a table of targets: new and existing files, links, devices,
 * and paths that cannot be written. Each case checks the result, the error text and that no
 * temporary file stays behind. The links are checked after the loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/platform/Files.h"
#include "support/ScratchDir.h"

namespace hosttest {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A whole write lands complete or not at all, and says why not; links are followed, devices
// written in place (renaming over /dev/full would replace the device).
TEST(FilesTest, WriteWholeReplacesFilesCompleteOrReportsWhyNot) {
    const fs::path dir = testsupport::ScratchDir("files");
    // Leftovers of an earlier run would make create_symlink throw.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "old.txt") << "old";
    std::ofstream(dir / "real.txt") << "real";
    fs::create_symlink(dir / "real.txt", dir / "link.txt");
    // Every write to /dev/full fails as if the disk were full.
    fs::create_symlink("/dev/full", dir / "full.txt");
    struct Case {
        fs::path path;
        std::string error;  // empty: written
    };
    const Case cases[] = {
        {dir / "new.txt", ""},
        {dir / "old.txt", ""},
        {dir / "link.txt", ""},
        {"/dev/null", ""},
        {dir / "full.txt", "No space left on device"},
        {dir / "folder", "Is a directory"},
        {dir / "gone" / "x.txt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_EQ(host::Files::WriteWhole(c.path.string(), "contents", error), c.error.empty());
        EXPECT_EQ(error, c.error);
        // /dev/null keeps nothing, so there is no content to read back.
        if (c.error.empty() && c.path != "/dev/null") {
            EXPECT_EQ(Text(c.path), "contents");
        }
        EXPECT_FALSE(fs::exists(c.path.string() + ".tmp"));
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Text(dir / "real.txt"), "contents");
    // The loop looked for a temporary file beside the link; this looks beside its target.
    EXPECT_FALSE(fs::exists(dir / "real.txt.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / "full.txt"));
}

}  // namespace hosttest
