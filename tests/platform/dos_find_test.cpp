// Directory searches: DOS pattern matching, the 8.3 filter, attributes,
// sizes and dates, and the search state that must not outlive its search.
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "pixplat/testing.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

// A directory with valid and invalid 8.3 names:
//   listed      scan.pxf IMAGE.PXF Notes.txt README prescan.tmp dup.pxf DUP.PXF
//               Sub/ (with inner.txt), .hidden
//   not listed  longfilename.pxf two.dots.pxf "with space.pxf" plus+.pxf
//               abc.pxfx trail. caf\xc3\xa9.pxf
class DosFindTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        // The names are made in no particular order, while the tests expect sorted lists, so the
        // order must come from the search. Each file holds one byte, a size that later tests rely
        // on.
        for (const char* name :
             {"scan.pxf", "IMAGE.PXF", "Notes.txt", "README", "prescan.tmp", "dup.pxf", "DUP.PXF",
              ".hidden", "longfilename.pxf", "two.dots.pxf", "with space.pxf", "plus+.pxf",
              "abc.pxfx", "trail.", "caf\xc3\xa9.pxf"})
            WriteBytes(path(name), {'x'});
        fs::create_directory(dir() / "Sub");
        WriteBytes(path("Sub/inner.txt"), {'i'});
    }

    // Every name a search gives, in order; "-" alone when it finds nothing.
    static std::vector<std::string> List(const std::string& pattern, UINT attrib) {
        DOSFINDDATA fd{};
        // Giving "-" for a failed start keeps it apart from a search that succeeds with odd
        // contents, and lets the table state failure as an ordinary expected list.
        if (DosFindFirst(pattern.c_str(), attrib, &fd) != 0)
            return {"-"};
        std::vector<std::string> names;
        // DosFindFirst has already filled in the first entry, so it is stored before DosFindNext
        // is asked for more. The limit of 1000 ends a search that would never finish.
        do
            names.emplace_back(fd.name);
        while (DosFindNext(&fd) == 0 && names.size() < 1000);
        return names;
    }
};

using Names = std::vector<std::string>;

// One search and the names it must give, in order. With an attrib of 0 only ordinary files are
// listed; the hidden and directory bits add those entries to the files instead of replacing them.
struct FindCase {
    const char* label;
    const char* pattern;
    UINT attrib;
    Names expect;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.label;
}

class DosFindCases : public DosFindTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(DosFindCases, ListsMatchingShortNames) {
    const FindCase& c = GetParam();
    const unsigned before = PixTest_DosSearchCount();
    EXPECT_EQ(List(c.pattern, c.attrib), c.expect);
    // Compared with the earlier count and not with zero, because other tests in the same process
    // may leave searches behind.
    EXPECT_LE(PixTest_DosSearchCount(), before) << "a search run to its end keeps nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Dos, DosFindCases,
    ::testing::Values(
        FindCase{"Extension", "*.PXF", 0, {"DUP.PXF", "IMAGE.PXF", "SCAN.PXF"}},
        FindCase{"ExtensionInAnyCase", "*.pxf", 0, {"DUP.PXF", "IMAGE.PXF", "SCAN.PXF"}},
        FindCase{"Everything",
                 "*.*",
                 0,
                 {"DUP.PXF", "IMAGE.PXF", "NOTES.TXT", "PRESCAN.TMP", "README", "SCAN.PXF"}},
        FindCase{"StarAloneMeansNoExtension", "*", 0, {"README"}},
        FindCase{"StarWithPrefix", "S*.*", 0, {"SCAN.PXF"}},
        FindCase{"QuestionMarksMatchShorterNames", "????.PXF", 0, {"DUP.PXF", "SCAN.PXF"}},
        FindCase{"ExactName", "Scan.Pxf", 0, {"SCAN.PXF"}},
        FindCase{"EveryNameCharacterCounts", "PRESCANX.TMP", 0, {"-"}},
        FindCase{"LongExtensionCutToThree", "PRESCAN.TMPX", 0, {"PRESCAN.TMP"}},
        FindCase{"Directories",
                 "*.*",
                 DOSATTR_DIRECTORY,
                 {".", "..", "DUP.PXF", "IMAGE.PXF", "NOTES.TXT", "PRESCAN.TMP", "README",
                  "SCAN.PXF", "SUB"}},
        FindCase{"DirectoriesByPattern", "S*", DOSATTR_DIRECTORY, {"SUB"}},
        FindCase{
            "Hidden",
            "*.*",
            DOSATTR_HIDDEN,
            {".HIDDEN", "DUP.PXF", "IMAGE.PXF", "NOTES.TXT", "PRESCAN.TMP", "README", "SCAN.PXF"}},
        FindCase{"Subdirectory", "sub\\*.*", 0, {"INNER.TXT"}},
        FindCase{"SubdirectoryWithDrive", "C:Sub/*.TXT", 0, {"INNER.TXT"}},
        FindCase{"NothingMatches", "*.XYZ", 0, {"-"}},
        FindCase{"MissingDirectory", "NOSUCH\\*.*", 0, {"-"}},
        FindCase{"WildcardInDirectory", "S*\\*.*", 0, {"-"}},
        FindCase{"EmptyName", "SUB\\", 0, {"-"}}, FindCase{"OtherDrive", "A:*.*", 0, {"-"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DosFindTest, ErrorsSayWhy) {
    DOSFINDDATA fd{};
    EXPECT_EQ(DosFindFirst("*.XYZ", 0, &fd), -1);
    EXPECT_EQ(DosLastError(), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(DosFindFirst("NOSUCH\\*.*", 0, &fd), -1);
    EXPECT_EQ(DosLastError(), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(DosFindFirst("D:\\*.*", 0, &fd), -1);
    EXPECT_EQ(DosLastError(), DOSERR_INVALID_DRIVE);
    ASSERT_EQ(DosFindFirst("README", 0, &fd), 0);
    // README is the only match, so the search ends here. Running out has its own code, different
    // from a first call that finds nothing.
    EXPECT_EQ(DosFindNext(&fd), -1);
    EXPECT_EQ(DosLastError(), DOSERR_NO_MORE_FILES);
}

TEST_F(DosFindTest, RootHasNoDotEntries) {
    DOSFINDDATA fd{};
    // Elsewhere a search with the directory bit starts with "." and "..". The hidden bit is left
    // out, so host names in the root that begin with a dot are not listed and cannot upset the
    // check.
    ASSERT_EQ(DosFindFirst("C:\\*.*", DOSATTR_DIRECTORY, &fd), 0);
    do
        EXPECT_NE(fd.name[0], '.') << fd.name;
    while (DosFindNext(&fd) == 0);
}

// ---- What an entry carries ------------------------------------------------

time_t LocalTime(int year, int month, int day, int hour, int min, int sec) {
    // Builds the time in the local zone, since the entry's date and time are expected in local
    // time. The struct counts years from 1900 and months from 0, and -1 lets mktime work out
    // daylight saving.
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// Sets both the access and the modification time. A failed ASSERT leaves only this helper, so the
// calling test still runs on.
void SetMtime(const std::string& host, time_t t) {
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimes(host.c_str(), tv), 0);
}

TEST_F(DosFindTest, EntryAttributesSizeAndDate) {
    WriteBytes(path("scan.pxf"), std::vector<uint8_t>(1234, 7));
    // Must come after the write, which would set the modification time anew.
    SetMtime(path("scan.pxf"), LocalTime(2021, 3, 4, 5, 6, 9));
    ASSERT_EQ(::chmod(path("README").c_str(), 0444), 0);
    // This lies before 1980, where DOS dates begin, so the entry is expected to show the earliest
    // one, 1 January 1980 at midnight.
    SetMtime(path("README"), LocalTime(1975, 6, 1, 12, 0, 0));

    // What one entry must carry; a time of 0xFFFF means that its time and date are not checked.
    struct Want {
        const char* pattern;
        BYTE attrib;
        DWORD size;
        WORD time;
        WORD date;
    };
    // DOS packs the year from 1980 and the seconds in steps of two: 2021 gives 41, and 9 seconds
    // become 4. A directory reports size 0 and no archive bit.
    for (const Want& w : {Want{"SCAN.PXF", DOSATTR_ARCHIVE, 1234, (5 << 11) | (6 << 5) | 4,
                               (41 << 9) | (3 << 5) | 4},
                          Want{"README", DOSATTR_ARCHIVE | DOSATTR_READONLY, 1, 0, (1 << 5) | 1},
                          Want{".HIDDEN", DOSATTR_ARCHIVE | DOSATTR_HIDDEN, 1, 0xFFFF, 0xFFFF},
                          Want{"SUB", DOSATTR_DIRECTORY, 0, 0xFFFF, 0xFFFF}}) {
        DOSFINDDATA fd{};
        // Both bits are needed for .HIDDEN and SUB to be found, and ordinary files still match
        // with them set.
        ASSERT_EQ(DosFindFirst(w.pattern, DOSATTR_HIDDEN | DOSATTR_DIRECTORY, &fd), 0) << w.pattern;
        EXPECT_EQ(fd.attrib, w.attrib) << w.pattern;
        EXPECT_EQ(fd.size, w.size) << w.pattern;
        if (w.time != 0xFFFF) {
            EXPECT_EQ(fd.wr_time, w.time) << w.pattern;
            EXPECT_EQ(fd.wr_date, w.date) << w.pattern;
        }
        DosFindClose(&fd);
    }
}

TEST_F(DosFindTest, SizeIsCappedToTheDword) {
    {
        HFILE fh = _lcreat("BIG.DAT", 0);
        ASSERT_NE(fh, HFILE_ERROR);
        ASSERT_EQ(_lclose(fh), 0);
    }
    // 5 GiB is 5368709120, more than a DWORD holds. Keeping just the low 32 bits would give
    // 1073741824, so the expected maximum tells a cap from a cut.
    fs::resize_file(dir() / "BIG.DAT", 5ull << 30); // sparse
    DOSFINDDATA fd{};
    ASSERT_EQ(DosFindFirst("BIG.DAT", 0, &fd), 0);
    EXPECT_EQ(fd.size, 0xFFFFFFFFu);
}

TEST_F(DosFindTest, ListedNameOpensTheListedFile) {
    // dup.pxf and DUP.PXF are listed once, as the file the name opens.
    WriteBytes(path("DUP.PXF"), {'U', 'P'});
    DOSFINDDATA fd{};
    ASSERT_EQ(DosFindFirst("DUP.*", 0, &fd), 0);
    EXPECT_EQ(std::string(fd.name), "DUP.PXF");
    // DUP.PXF now has two bytes and dup.pxf one, so the size shows which of the two files the
    // entry describes.
    EXPECT_EQ(fd.size, 2u);
    EXPECT_EQ(DosFindNext(&fd), -1);
}

// ---- Search state -----------------------------------------------------------

TEST_F(DosFindTest, StateEndsWithTheSearch) {
    const unsigned before = PixTest_DosSearchCount();
    DOSFINDDATA fd{};
    // Three names match: this call gives the first, and the two calls below give the others. The
    // state goes with the third, before any call has failed.
    ASSERT_EQ(DosFindFirst("*.PXF", 0, &fd), 0);
    EXPECT_EQ(PixTest_DosSearchCount(), before + 1);
    ASSERT_EQ(DosFindNext(&fd), 0);
    ASSERT_EQ(DosFindNext(&fd), 0);
    EXPECT_EQ(PixTest_DosSearchCount(), before) << "dropped when its last entry is out";
    EXPECT_EQ(DosFindNext(&fd), -1);

    ASSERT_EQ(DosFindFirst("*.*", 0, &fd), 0);
    // Closed after one entry with more still to come, so here it is the close that drops the
    // state.
    DosFindClose(&fd);
    EXPECT_EQ(PixTest_DosSearchCount(), before);
    EXPECT_EQ(DosFindNext(&fd), -1) << "a closed search gives nothing more";
    DosFindClose(&fd); // twice is harmless

    ASSERT_EQ(DosFindFirst("README", 0, &fd), 0);
    EXPECT_EQ(PixTest_DosSearchCount(), before) << "a single match keeps nothing";
}

TEST_F(DosFindTest, SearchesRunSideBySide) {
    DOSFINDDATA pxf{};
    DOSFINDDATA sub{};
    ASSERT_EQ(DosFindFirst("*.PXF", 0, &pxf), 0);
    // Started before the first search goes on, so each record must lead back to its own state; a
    // single shared state would mix up the lists.
    ASSERT_EQ(DosFindFirst("SUB\\*.*", DOSATTR_DIRECTORY, &sub), 0);
    std::vector<std::string> a{pxf.name};
    std::vector<std::string> b{sub.name};
    while (DosFindNext(&pxf) == 0)
        a.emplace_back(pxf.name);
    while (DosFindNext(&sub) == 0)
        b.emplace_back(sub.name);
    EXPECT_EQ(a, (Names{"DUP.PXF", "IMAGE.PXF", "SCAN.PXF"}));
    EXPECT_EQ(b, (Names{".", "..", "INNER.TXT"}));
}

TEST_F(DosFindTest, AbandonedSearchesDoNotPileUp) {
    for (int i = 0; i < 500; ++i) {
        // The record goes out of scope with entries left and without a close, so nothing tells the
        // library that the search is over. It has to limit the number it keeps by itself.
        DOSFINDDATA fd{};
        ASSERT_EQ(DosFindFirst("*.*", 0, &fd), 0);
    }
    EXPECT_LE(PixTest_DosSearchCount(), 64u);
    // A record that never started a search names none.
    DOSFINDDATA blank{};
    EXPECT_EQ(DosFindNext(&blank), -1);
}

} // namespace
