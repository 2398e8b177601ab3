// Renaming a file: a new name, a name that replaces an existing file (found
// without regard to case, its spelling kept), and the names it refuses.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

using DosRenameTest = TestDir;

// Gives the names directly under a host directory, files and subdirectories alike. They are sorted
// because directory_iterator promises no order. WIN.INI is left out, so an expected list need not
// name it.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "WIN.INI")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(DosRenameTest, GivesTheFileItsNewName) {
    fs::create_directory(dir() / "Sub");
    WriteBytes(path("a.tmp"), {1, 2});
    // Both arguments differ in case from what is on the host: A.TMP finds a.tmp and SUB finds Sub.
    // The new file name has no match there, so it keeps the spelling given, b.tif.
    EXPECT_EQ(DosRename("A.TMP", "SUB\\b.tif"), 0);
    EXPECT_EQ(ReadBytes(path("Sub/b.tif")), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Names(dir()), std::vector<std::string>{"Sub"});
}

TEST_F(DosRenameTest, ReplacesTheFileTheNameMatches) {
    WriteBytes(path("a.tmp"), {1, 2});
    WriteBytes(path("Out.Tif"), {9});
    EXPECT_EQ(DosRename("a.tmp", "OUT.TIF"), 0);
    // One exact comparison checks two things: a.tmp is gone, and the entry is still spelled
    // Out.Tif, not OUT.TIF.
    EXPECT_EQ(Names(dir()), std::vector<std::string>{"Out.Tif"});
    EXPECT_EQ(ReadBytes(path("Out.Tif")), (std::vector<uint8_t>{1, 2}));
}

TEST_F(DosRenameTest, RefusesWhatItCannotRename) {
    fs::create_directory(dir() / "dir");
    WriteBytes(path("a.tmp"), {1});
    EXPECT_EQ(DosRename("missing.tmp", "b.tif"), -1);
    EXPECT_EQ(DosLastError(), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(DosRename("a.tmp", "DIR"), -1) << "a directory is not replaced";
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(DosRename("dir", "d2"), -1) << "a directory is not renamed";
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(DosRename("a.tmp", "nowhere\\b.tif"), -1);
    EXPECT_EQ(DosLastError(), DOSERR_PATH_NOT_FOUND);
    // The refusals must leave no trace: no b.tif, no d2, and both original entries still in place.
    EXPECT_EQ(Names(dir()), (std::vector<std::string>{"a.tmp", "dir"}));
}

} // namespace
