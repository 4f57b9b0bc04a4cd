// The safe open and replace every file of the records folder goes through:
// whatever stands at the name that is not a regular file is left as it is,
// never written through, never waited on, and named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ReadFile.h"
#include "SafeFile.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Each kind of entry gets its own numbered folder under the temporary one, so the four cases
// cannot see one another's files.
TEST(SafeFileTest, AnythingButARegularFileIsLeftAloneAndNamed) {
    enum class Kind { LinkIn, LinkOut, Fifo, Directory };
    const TempFolder folder{"roundness-safe-file"};
    int n = 0;
    for (Kind kind : {Kind::LinkIn, Kind::LinkOut, Kind::Fifo, Kind::Directory}) {
        // A failure reports the kind as its position in the Kind list: 0 for LinkIn up to 3 for
        // Directory.
        SCOPED_TRACE(static_cast<int>(kind));
        const fs::path base = folder.Path() / std::to_string(n++);
        const fs::path records = base / "records";
        fs::create_directories(records);
        // Both targets hold the same text, so a write that followed a link would show up as
        // changed content in the checks below.
        std::ofstream(records / "parts.csv") << "kept\n";
        std::ofstream(base / "outside") << "kept\n";
        const fs::path at = records / "part-2.pdf";
        switch (kind) {
            // The link is relative, so it resolves inside records to parts.csv, a file the folder
            // itself owns.
            case Kind::LinkIn: fs::create_symlink("parts.csv", at); break;
            // This link leads out of records to a file in the parent folder.
            case Kind::LinkOut: fs::create_symlink(base / "outside", at); break;
            // A plain open of a FIFO for reading blocks until a writer appears, so a wait here
            // would hang the test rather than fail it.
            case Kind::Fifo: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
            case Kind::Directory: fs::create_directory(at); break;
        }
        // Every operation must give back exactly this failure: the code together with the full
        // path as its one argument.
        const Failure named(Failure::Code::FileNotRegular, {at.string()});
        std::string text;
        EXPECT_EQ(SafeFile::Read(at, text), named);
        EXPECT_EQ(SafeFile::Replace(at, "%PDF"), named);
        Failure failure;
        // Creating, truncating and appending opens must all be refused too; none may replace or
        // write through the entry.
        for (int flags : {O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, O_RDWR | O_CREAT | O_APPEND}) {
            SafeFile file = SafeFile::Open(at, flags, failure);
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(failure, named);
        }
        EXPECT_EQ(ReadFile(records / "parts.csv"), "kept\n");
        EXPECT_EQ(ReadFile(base / "outside"), "kept\n");
        struct stat st {};
        // lstat looks at the entry itself, not at what a link points to, so this proves the link
        // or FIFO is still there.
        ASSERT_EQ(lstat(at.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
        // Nothing left beside it: no temporary file stays behind.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto &entry : fs::directory_iterator(records)) ++entries;
        // The two entries are parts.csv and part-2.pdf; a temporary file left by Replace would
        // make three.
        EXPECT_EQ(entries, 2u);
    }
}

TEST(SafeFileTest, ARegularFileIsReplacedWholeAndAMissingOneIsNoFailure) {
    const TempFolder folder{"roundness-safe-file"};
    const fs::path path = folder.Path() / "database-progress";
    // The text starts out non-empty, so the check below shows that Read empties it for a missing
    // file.
    std::string text = "left over";
    bool missing = false;
    // A Failure that converts to false means no failure; a missing file is reported through the
    // flag instead.
    EXPECT_FALSE(SafeFile::Read(path, text, &missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(text, "");
    ASSERT_FALSE(SafeFile::Replace(path, "first\n"));
    // The file is checked against the whole of the second text after a replace over the first.
    ASSERT_FALSE(SafeFile::Replace(path, "second, longer\n"));
    EXPECT_FALSE(SafeFile::Read(path, text, &missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(text, "second, longer\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Only the nine permission bits are compared: the replaced file ends up 0644.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file left behind";
    // A folder that cannot be written names it.
    const Failure failed = SafeFile::Replace(folder.Path() / "no-such-folder" / "x", "x");
    EXPECT_EQ(failed.code, Failure::Code::FileFailed);
}

}  // namespace
