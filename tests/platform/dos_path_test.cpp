// DOS paths on the host: drive letters, separators, matching without regard
// to case where several names compete, "." and "..", relative paths, and
// which file creating a name truncates or makes.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

// The DOS form of a host path: "C:" and the path with backslashes.
std::string DosForm(const fs::path& host) {
    std::string dos = "C:" + host.string();
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

// A directory of names that compete without regard to case:
//   image.pxf          one spelling
//   scan.pxf SCAN.PXF  two spellings
//   SUB (a file) Sub/  a file and a directory answering to "sub"
//   Sub/Data.txt
class DosPathTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        root_ = fs::canonical(dir());
        for (const char* name : {"image.pxf", "scan.pxf", "SCAN.PXF", "SUB"})
            WriteBytes(path(name), {'x'});
        fs::create_directory(dir() / "Sub");
        WriteBytes(path("Sub/Data.txt"), {'d'});
    }

    // DosPathToHost's answer as a path relative to the test directory, or
    // "error N" with the DOS error.
    std::string Translate(const std::string& dos, bool for_create) {
        char out[PIX_PATH_MAX];
        int n = DosPathToHost(dos.c_str(), for_create ? TRUE : FALSE, out, sizeof out);
        if (n < 0)
            return "error " + std::to_string(DosLastError());
        EXPECT_EQ(static_cast<size_t>(n), std::string(out).size());
        return fs::path(out).lexically_relative(root_).string();
    }

    fs::path root_;
};

struct PathCase {
    const char* label;
    const char* dos; // "{dir}" stands for the test directory's DOS form
    bool for_create;
    const char* expect; // relative host path, or "error N"
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.label;
}

class DosPathCases : public DosPathTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DosPathCases, TranslatesToTheHostFile) {
    const PathCase& c = GetParam();
    std::string dos = c.dos;
    if (size_t at = dos.find("{dir}"); at != std::string::npos)
        dos.replace(at, 5, DosForm(root_));
    EXPECT_EQ(Translate(dos, c.for_create), c.expect) << dos;
}

INSTANTIATE_TEST_SUITE_P(
    Dos, DosPathCases,
    ::testing::Values(
        // Case matching, with one and with several candidates.
        PathCase{"OneSpellingAnyCase", "IMAGE.PXF", false, "image.pxf"},
        PathCase{"ExactLowerWins", "scan.pxf", false, "scan.pxf"},
        PathCase{"ExactUpperWins", "SCAN.PXF", false, "SCAN.PXF"},
        PathCase{"NoExactFirstInByteOrder", "Scan.Pxf", false, "SCAN.PXF"},
        PathCase{"InnerComponentMustBeDirectory", "SUB\\DATA.TXT", false, "Sub/Data.txt"},
        PathCase{"LastComponentMayBeFile", "SUB", false, "SUB"},
        // Separators, drive letters, absolute paths.
        PathCase{"ForwardSlashes", "sub/data.txt", false, "Sub/Data.txt"},
        PathCase{"DoubledSeparators", "Sub\\\\Data.txt", false, "Sub/Data.txt"},
        PathCase{"DriveRelative", "C:image.pxf", false, "image.pxf"},
        PathCase{"LowerDriveLetter", "c:IMAGE.PXF", false, "image.pxf"},
        PathCase{"Absolute", "{dir}\\IMAGE.PXF", false, "image.pxf"},
        PathCase{"DriveA", "A:IMAGE.PXF", false, "error 15"},
        PathCase{"DriveD", "D:\\IMAGE.PXF", false, "error 15"},
        // Dot and dot-dot.
        PathCase{"DotAndDotDot", ".\\SUB\\..\\.\\IMAGE.PXF", false, "image.pxf"},
        PathCase{"TrailingDotDot", "SUB\\..", false, "."},
        // Missing names.
        PathCase{"MissingFile", "MISSING.PXF", false, "error 2"},
        PathCase{"MissingDirectory", "NOSUCH\\IMAGE.PXF", false, "error 3"},
        PathCase{"FileUsedAsDirectory", "IMAGE.PXF\\X", false, "error 3"},
        // Creating: an existing name in any case, else the name as given.
        PathCase{"CreateMatchesExisting", "Image.Pxf", true, "image.pxf"},
        PathCase{"CreateNewSpelledAsGiven", "New.Pxf", true, "New.Pxf"},
        PathCase{"CreateInSubdirectory", "SUB\\OUT.TXT", true, "Sub/OUT.TXT"},
        PathCase{"CreateInMissingDirectory", "NOSUCH\\NEW.PXF", true, "error 3"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DosPathTest, DotDotAtTheRootStaysThere) {
    std::string dos = "\\..\\..\\" + DosForm(root_).substr(3) + "\\IMAGE.PXF";
    EXPECT_EQ(Translate(dos, false), "image.pxf");
}

TEST_F(DosPathTest, RelativeToTheCurrentDirectory) {
    ASSERT_EQ(DosChDir("sub"), 0);
    EXPECT_EQ(Translate("DATA.TXT", false), "Sub/Data.txt");
    EXPECT_EQ(Translate("..\\IMAGE.PXF", false), "image.pxf");
    EXPECT_EQ(Translate("\\" + DosForm(root_).substr(3) + "\\image.pxf", false), "image.pxf");
}

TEST_F(DosPathTest, TooSmallBufferFails) {
    std::string host = (root_ / "image.pxf").string();
    std::vector<char> out(host.size() + 1);
    EXPECT_EQ(DosPathToHost("IMAGE.PXF", FALSE, out.data(), static_cast<UINT>(out.size())),
              static_cast<int>(host.size()));
    EXPECT_EQ(DosPathToHost("IMAGE.PXF", FALSE, out.data(), static_cast<UINT>(host.size())), -1);
    EXPECT_EQ(DosPathToHost("IMAGE.PXF", FALSE, nullptr, 0), -1);
}

// ---- Creating: truncate a name that matches, else make it -----------------

struct CreateCase {
    const char* label;
    std::vector<std::string> existing;      // files of 3 bytes each
    const char* name;                       // passed to _lcreat
    std::map<std::string, uintmax_t> after; // every file and its size
};

void PrintTo(const CreateCase& c, std::ostream* os) {
    *os << c.label;
}

class DosCreateCases : public TestDir, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(DosCreateCases, TruncatesOrMakes) {
    const CreateCase& c = GetParam();
    for (const std::string& name : c.existing)
        WriteBytes(path(name), {'a', 'b', 'c'});
    HFILE fh = _lcreat(c.name, 0);
    ASSERT_NE(fh, HFILE_ERROR) << DosLastError();
    EXPECT_EQ(_lclose(fh), 0);

    std::map<std::string, uintmax_t> after;
    for (const auto& e : fs::directory_iterator(dir()))
        after[e.path().filename().string()] = e.file_size();
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Dos, DosCreateCases,
    ::testing::Values(
        CreateCase{"NewName", {"other.pxf"}, "Scan.Pxf", {{"other.pxf", 3}, {"Scan.Pxf", 0}}},
        CreateCase{"OtherCaseTruncates", {"scan.pxf"}, "SCAN.PXF", {{"scan.pxf", 0}}},
        CreateCase{"ExactSpellingOfSeveral",
                   {"scan.pxf", "SCAN.PXF"},
                   "scan.pxf",
                   {{"scan.pxf", 0}, {"SCAN.PXF", 3}}},
        CreateCase{"FirstInByteOrderOfSeveral",
                   {"scan.pxf", "SCAN.PXF"},
                   "Scan.pxf",
                   {{"scan.pxf", 3}, {"SCAN.PXF", 0}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DosPathTest, CreateOverDirectoryFails) {
    fs::create_directory(dir() / "Out");
    EXPECT_EQ(_lcreat("OUT", 0), HFILE_ERROR);
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_directory(dir() / "Out"));
}

TEST_F(DosPathTest, CreateReadOnlyDropsWriteBits) {
    HFILE fh = _lcreat("RO.TXT", 1);
    ASSERT_NE(fh, HFILE_ERROR);
    // The handle that created the file may still write, as in DOS.
    EXPECT_EQ(_lwrite(fh, "abc", 3), 3u);
    EXPECT_EQ(_lclose(fh), 0);
    auto perms = fs::status(dir() / "RO.TXT").permissions();
    EXPECT_EQ(perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    EXPECT_EQ(fs::file_size(dir() / "RO.TXT"), 3u);
}

} // namespace
