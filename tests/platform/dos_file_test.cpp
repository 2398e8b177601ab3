// DOS file handles and the calls on them: the lowest free handle, the limit
// of the table, reads, writes and seeks at their edges, and OpenFile's
// styles with the record it fills.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

// Spells a host path as DOS callers see it, with C: in front and slashes turned round, so /tmp/x
// becomes C:\tmp\x. Tests build the szPathName they expect with it.
std::string DosForm(const fs::path& host) {
    std::string dos = "C:" + host.string();
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

// Fixture that records open handles in open_ so that a test which stops early still gives them
// back. Files are made by host path but opened by bare name, so the tests rely on the test
// directory being the current DOS directory.
class DosFileTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        // Expected szPathName values are built from root_, so links in the directory's path must
        // be resolved first or the strings would differ.
        root_ = fs::canonical(dir());
    }
    void TearDown() override {
        // A handle left open would shift the numbers in a later test of the same process, as
        // several expect the first one to be 5. Results are ignored here, so a test that closes
        // its own handles need not always remove them from open_.
        for (HFILE fh : open_)
            _lclose(fh);
        TestDir::TearDown();
    }
    // Creates a file with the text and opens it with the mode.
    HFILE Open(const std::string& name, const std::string& text, int mode = READ_WRITE) {
        WriteBytes(path(name), std::vector<uint8_t>(text.begin(), text.end()));
        HFILE fh = _lopen(name.c_str(), mode);
        if (fh != HFILE_ERROR)
            open_.push_back(fh);
        return fh;
    }
    // Gives the bytes actually read, so a short read shows as a shorter string and end of file as
    // an empty one. A failure gives "<error>", which keeps it apart from end of file.
    static std::string Read(HFILE fh, UINT count) {
        std::string buf(count, '\0');
        UINT n = _lread(fh, buf.data(), count);
        // This check must come before the resize, since the error value taken as a UINT is a huge
        // length.
        if (n == static_cast<UINT>(HFILE_ERROR))
            return "<error>";
        buf.resize(n);
        return buf;
    }

    fs::path root_;
    std::vector<HFILE> open_;
};

// ---- Handles ---------------------------------------------------------------

TEST_F(DosFileTest, LowestFreeHandleComesBack) {
    HFILE a = Open("a.txt", "a");
    HFILE b = Open("b.txt", "b");
    HFILE c = Open("c.txt", "c");
    EXPECT_EQ(a, 5) << "0 to 4 belong to the standard devices";
    EXPECT_EQ(b, 6);
    EXPECT_EQ(c, 7);

    // Descriptors that the host hands out meanwhile do not disturb the
    // numbering.
    int host = ::open(path("a.txt").c_str(), O_RDONLY | O_CLOEXEC);
    // The host descriptor stays open across the close and reopen below, so a table that simply
    // passed on host numbers could give a different handle.
    ASSERT_GE(host, 0);
    EXPECT_EQ(_lclose(b), 0);
    // Handles 5 and 7 are still held, so 6 is the lowest free number. The upper case name must
    // also find b.txt.
    HFILE again = _lopen("B.TXT", READ);
    EXPECT_EQ(again, b);
    EXPECT_EQ(Read(again, 10), "b");
    ::close(host);

    EXPECT_EQ(_lclose(a), 0);
    EXPECT_EQ(_lclose(again), 0);
    // Both 5 and 6 are free now and 6 was released last, so getting 5 shows that the lowest number
    // wins, not the latest one freed.
    EXPECT_EQ(_lopen("C.TXT", READ), a);
    // Handle 5 now belongs to the second opening of c.txt and 7 to the first; 6 is closed and
    // leaves the list.
    open_ = {a, c};
}

TEST_F(DosFileTest, CloseOfAHandleNotOpenFails) {
    HFILE fh = Open("a.txt", "a");
    EXPECT_EQ(_lclose(fh), 0);
    open_.clear();
    EXPECT_EQ(_lclose(fh), HFILE_ERROR);
    EXPECT_EQ(DosLastError(), DOSERR_INVALID_HANDLE);
    // Covers numbers outside the table (-1, 255, 100000), device numbers below 5, and 254, which
    // is the last valid number but is not open here.
    for (HFILE bad : {-1, 3, 4, 254, 255, 100000})
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
    char byte;
    EXPECT_EQ(_lread(fh, &byte, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lwrite(fh, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_llseek(fh, 0, 0), -1);
}

TEST_F(DosFileTest, FullTableFailsBeforeTouchingTheFile) {
    WriteBytes(path("f.txt"), {'f'});
    std::vector<HFILE> handles;
    // Opening the same file repeatedly is enough to fill the table, as each call takes a handle of
    // its own. The first failure ends the loop.
    for (;;) {
        HFILE fh = _lopen("f.txt", READ);
        if (fh == HFILE_ERROR)
            break;
        handles.push_back(fh);
    }
    // Handed over before the assertion, which leaves the test when it fails; TearDown then still
    // closes them all.
    open_ = handles;
    // Handles 5 to 254 inclusive make 250.
    ASSERT_EQ(handles.size(), 250u);
    EXPECT_EQ(handles.front(), 5);
    EXPECT_EQ(handles.back(), 254);
    EXPECT_EQ(DosLastError(), DOSERR_TOO_MANY_OPEN);

    WriteBytes(path("keep.txt"), {'k', 'e', 'e', 'p'});
    // Creating would empty keep.txt or make new.txt, so a call that looked for a free handle only
    // after opening the host file would leave a trace in one of the checks below.
    EXPECT_EQ(_lcreat("keep.txt", 0), HFILE_ERROR);
    EXPECT_EQ(_lcreat("new.txt", 0), HFILE_ERROR);
    EXPECT_EQ(fs::file_size(dir() / "keep.txt"), 4u) << "not truncated";
    EXPECT_FALSE(fs::exists(dir() / "new.txt"));
}

TEST_F(DosFileTest, ThreadsNeverShareAHandle) {
    constexpr int kThreads = 8;
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        std::string name = "t" + std::to_string(t) + ".txt";
        // Each thread's file holds its own letter, 'A' for thread 0 up to 'H' for thread 7, so a
        // read through another thread's handle shows up as a wrong byte.
        WriteBytes(path(name), {static_cast<uint8_t>('A' + t)});
        // The name is captured by value because the loop's string is gone before the thread is
        // done. The counter can be captured by reference, as the threads are joined before it goes
        // out of scope.
        threads.emplace_back([&faults, name, t] {
            for (int i = 0; i < 200; ++i) {
                HFILE fh = _lopen(name.c_str(), READ);
                char byte = 0;
                // The tests run from left to right and stop at the first failure, so the read
                // happens only with a handle in range and the close comes last.
                if (fh < 5 || fh > 254 || _lread(fh, &byte, 1) != 1 || byte != 'A' + t ||
                    _lclose(fh) != 0)
                    ++faults;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(_lopen("t0.txt", READ), 5) << "every handle was given back";
    open_ = {5};
}

// ---- Reads, writes and seeks ----------------------------------------------

TEST_F(DosFileTest, ShortReadAtEndOfFile) {
    HFILE fh = Open("ten.bin", "0123456789");
    EXPECT_EQ(Read(fh, 4), "0123");
    // Four of the ten bytes are gone, so a request for 20 gives the remaining six. The next read
    // gives zero bytes, which is not an error.
    EXPECT_EQ(Read(fh, 20), "456789");
    EXPECT_EQ(Read(fh, 20), "");
    EXPECT_EQ(Read(fh, 0), "");
}

// One seek in a ten-byte file from position 4. The origin is 0 for the start, 1 for the current
// position and 2 for the end.
struct SeekCase {
    const char* label;
    LONG offset;
    int origin;
    LONG expect; // the new position, or -1 (the position stays at 4)
};

// GoogleTest finds this by overload and prints the label in its messages instead of the raw bytes
// of the struct.
void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.label;
}

class DosSeekCases : public DosFileTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(DosSeekCases, MovesOrFails) {
    const SeekCase& c = GetParam();
    HFILE fh = Open("ten.bin", "0123456789");
    ASSERT_EQ(_llseek(fh, 4, 0), 4);
    EXPECT_EQ(_llseek(fh, c.offset, c.origin), c.expect);
    // A seek by 0 from the current position reports the position without moving it, which shows
    // that a refused seek left it at 4.
    EXPECT_EQ(_llseek(fh, 0, 1), c.expect == -1 ? 4 : c.expect);
}

// The sums start from position 4 and size 10: FromCurrent is 4 - 3 = 1, FromEnd is 10 - 2 = 8, and
// PastEnd is 10 + 5 = 15, which is allowed. PastLargestPosition would be 4 + INT32_MAX - 3, one
// more than a LONG can hold, so it must fail rather than wrap.
INSTANTIATE_TEST_SUITE_P(
    Dos, DosSeekCases,
    ::testing::Values(SeekCase{"FromStart", 7, 0, 7}, SeekCase{"FromCurrent", -3, 1, 1},
                      SeekCase{"FromEnd", -2, 2, 8}, SeekCase{"ToEnd", 0, 2, 10},
                      SeekCase{"PastEnd", 5, 2, 15}, SeekCase{"BeforeStart", -1, 0, -1},
                      SeekCase{"BeforeStartFromCurrent", -5, 1, -1},
                      SeekCase{"BeforeStartFromEnd", -11, 2, -1},
                      SeekCase{"LargestPosition", INT32_MAX, 0, INT32_MAX},
                      SeekCase{"PastLargestPosition", INT32_MAX - 3, 1, -1},
                      SeekCase{"BadOrigin", 0, 3, -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DosFileTest, ZeroLengthWriteSetsTheEnd) {
    HFILE fh = Open("ten.bin", "0123456789");
    ASSERT_EQ(_llseek(fh, 4, 0), 4);
    // With a count of 0 the buffer is not needed, so null is accepted. The file is cut at the
    // position, from ten bytes to four.
    EXPECT_EQ(_lwrite(fh, nullptr, 0), 0u);
    EXPECT_EQ(fs::file_size(dir() / "ten.bin"), 4u);
    // Past the end, it extends the file.
    ASSERT_EQ(_llseek(fh, 6, 0), 6);
    EXPECT_EQ(_lwrite(fh, "", 0), 0u);
    EXPECT_EQ(fs::file_size(dir() / "ten.bin"), 6u);
}

TEST_F(DosFileTest, WriteAfterSeekPastEndFillsWithZeros) {
    HFILE fh = Open("w.bin", "ab");
    ASSERT_EQ(_llseek(fh, 4, 0), 4);
    // The file ends at 2 and the write starts at 4, so bytes 2 and 3 are the gap that must read as
    // zeros.
    EXPECT_EQ(_lwrite(fh, "cd", 2), 2u);
    EXPECT_EQ(ReadBytes(path("w.bin")), (std::vector<uint8_t>{'a', 'b', 0, 0, 'c', 'd'}));
}

TEST_F(DosFileTest, AccessModesAreEnforced) {
    HFILE ro = Open("r.txt", "read", READ);
    EXPECT_EQ(_lwrite(ro, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS_DENIED);
    HFILE wo = Open("w.txt", "write", WRITE);
    char byte;
    EXPECT_EQ(_lread(wo, &byte, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lwrite(wo, "W", 1), 1u);
    // The value 3 is none of the access modes and must be refused, although the file exists and
    // can be read.
    EXPECT_EQ(_lopen("r.txt", 3), HFILE_ERROR);
    // Share flags are accepted.
    HFILE shared = _lopen("r.txt", READ | OF_SHARE_DENY_WRITE);
    // The first handle on r.txt is still open here, and the share flag does not make this second
    // opening fail.
    EXPECT_NE(shared, HFILE_ERROR);
    open_.push_back(shared);
}

TEST_F(DosFileTest, OpeningADirectoryFails) {
    fs::create_directory(dir() / "Sub");
    // A directory that matches is reported as access denied, which callers can tell from the
    // missing name below.
    EXPECT_EQ(_lopen("SUB", READ), HFILE_ERROR);
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(_lopen("MISSING", READ), HFILE_ERROR);
    EXPECT_EQ(DosLastError(), DOSERR_FILE_NOT_FOUND);
}

// ---- OpenFile ---------------------------------------------------------------

TEST_F(DosFileTest, OpenFileFillsTheRecordWithTheHostSpelling) {
    WriteBytes(path("scan.pxf"), {'s'});
    OFSTRUCT of{};
    HFILE fh = OpenFile("SCAN.PXF", &of, OF_READWRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(fh, HFILE_ERROR);
    open_.push_back(fh);
    EXPECT_EQ(fh, 5);
    EXPECT_EQ(of.cBytes, 255);
    EXPECT_EQ(of.fFixedDisk, 1);
    EXPECT_EQ(of.nErrCode, 0);
    // The record holds the full path with the name as the host spells it, not as the caller typed
    // it.
    EXPECT_EQ(std::string(of.szPathName), DosForm(root_) + "\\scan.pxf");
}

TEST_F(DosFileTest, OpenFileCreateTruncatesOrMakes) {
    WriteBytes(path("image.pxf"), {'1', '2', '3'});
    OFSTRUCT of{};
    // The name differs from the existing file only in case, so that file must be emptied instead
    // of a second one being made beside it.
    HFILE fh = OpenFile("IMAGE.PXF", &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(fh, HFILE_ERROR);
    EXPECT_EQ(fs::file_size(dir() / "image.pxf"), 0u);
    EXPECT_EQ(std::string(of.szPathName), DosForm(root_) + "\\image.pxf");
    EXPECT_EQ(_lwrite(fh, "ab", 2), 2u);
    // The write left the position at 2, so without this the read would find nothing.
    ASSERT_EQ(_llseek(fh, 0, 0), 0);
    EXPECT_EQ(Read(fh, 5), "ab") << "a created file is open for reading and writing";
    EXPECT_EQ(_lclose(fh), 0);

    fh = OpenFile("Prescan.TMP", &of, OF_CREATE);
    ASSERT_NE(fh, HFILE_ERROR);
    EXPECT_EQ(_lclose(fh), 0);
    EXPECT_TRUE(fs::exists(dir() / "Prescan.TMP"));
    EXPECT_EQ(std::string(of.szPathName), DosForm(root_) + "\\Prescan.TMP");
}

TEST_F(DosFileTest, OpenFileExistDeleteAndParseOpenNothing) {
    WriteBytes(path("scan.pxf"), {'s'});
    fs::create_directory(dir() / "Sub");
    OFSTRUCT of{};

    HFILE r = OpenFile("Scan.Pxf", &of, OF_EXIST);
    EXPECT_NE(r, HFILE_ERROR);
    // A successful result is neither HFILE_ERROR nor 0, but it is no open handle either; the last
    // check of this test shows that handle 5 is still free.
    EXPECT_NE(r, 0);
    EXPECT_EQ(std::string(of.szPathName), DosForm(root_) + "\\scan.pxf");
    EXPECT_EQ(OpenFile("NONE.PXF", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);

    // OF_PARSE names a file that does not exist, in a directory that does
    // not either, as opening it would.
    r = OpenFile("sub\\New\\..\\out.tif", &of, OF_PARSE);
    EXPECT_NE(r, HFILE_ERROR);
    EXPECT_NE(r, 0);
    // "sub" takes the host spelling Sub, and "New" is cancelled by the ".." after it although no
    // such directory exists.
    EXPECT_EQ(std::string(of.szPathName), DosForm(root_) + "\\Sub\\out.tif");
    EXPECT_FALSE(fs::exists(dir() / "Sub" / "out.tif"));

    r = OpenFile("SCAN.PXF", &of, OF_DELETE);
    EXPECT_NE(r, HFILE_ERROR);
    EXPECT_NE(r, 0);
    EXPECT_FALSE(fs::exists(dir() / "scan.pxf"));
    EXPECT_EQ(OpenFile("SCAN.PXF", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenFile("SUB", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_TRUE(fs::is_directory(dir() / "Sub"));

    // None of them kept a handle.
    HFILE fh = Open("a.txt", "a");
    EXPECT_EQ(fh, 5);
}

TEST_F(DosFileTest, OpenFileReopenUsesTheRecord) {
    fs::create_directory(dir() / "Work");
    WriteBytes(path("Work/image.pxf"), {'r', 'a', 'w'});
    ASSERT_EQ(DosChDir("WORK"), 0);
    OFSTRUCT of{};
    HFILE fh = OpenFile("IMAGE.PXF", &of, OF_READWRITE);
    ASSERT_EQ(fh, 5);
    EXPECT_EQ(_lclose(fh), 0);

    // The record names the file wherever the current directory is now.
    ASSERT_EQ(DosChDir(".."), 0);
    // With a null name the path comes from szPathName, so the record must still be as the first
    // OpenFile filled it. A lookup by bare name would fail here, as image.pxf lies in Work.
    HFILE again = OpenFile(nullptr, &of, OF_REOPEN | OF_READWRITE);
    ASSERT_EQ(again, fh) << "the handle just freed";
    open_.push_back(again);
    EXPECT_EQ(Read(again, 10), "raw");
}

TEST_F(DosFileTest, OpenFileFailuresSetTheCode) {
    fs::create_directory(dir() / "Sub");
    struct Case {
        const char* name;
        UINT style;
        int code;
    };
    // A missing directory gives path not found even when creating, a wrong drive is refused even
    // by OF_PARSE, and an empty name counts as a missing file.
    for (const Case& c : {Case{"MISSING.PXF", OF_READ, DOSERR_FILE_NOT_FOUND},
                          Case{"NOSUCH\\IMAGE.PXF", OF_READ, DOSERR_PATH_NOT_FOUND},
                          Case{"NOSUCH\\IMAGE.PXF", OF_CREATE, DOSERR_PATH_NOT_FOUND},
                          Case{"D:\\IMAGE.PXF", OF_READ, DOSERR_INVALID_DRIVE},
                          Case{"B:IMAGE.PXF", OF_PARSE, DOSERR_INVALID_DRIVE},
                          Case{"SUB", OF_READWRITE, DOSERR_ACCESS_DENIED},
                          Case{"", OF_READ, DOSERR_FILE_NOT_FOUND}}) {
        // A new record for each case keeps a code left by the previous one from passing the check.
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(c.name, &of, c.style), HFILE_ERROR) << c.name;
        EXPECT_EQ(of.nErrCode, c.code) << c.name;
        EXPECT_EQ(DosLastError(), c.code) << c.name;
        EXPECT_EQ(of.cBytes, 255) << c.name;
    }
}

TEST_F(DosFileTest, OpenFileRefusesAPathTheRecordCannotHold) {
    // Nested directories whose DOS path is longer than szPathName.
    fs::path deep = dir();
    std::string dos_dir;
    // Stops once the directory part alone is as long as szPathName, so adding the file name is
    // bound to exceed it. Parts stay a little over 200 characters, as a host usually limits one
    // name to 255 bytes.
    while (DosForm(fs::canonical(dir())).size() + dos_dir.size() < sizeof(OFSTRUCT::szPathName)) {
        std::string part(200, 'd');
        part += std::to_string(dos_dir.size());
        deep /= part;
        dos_dir += part + "\\";
    }
    fs::create_directories(deep);
    OFSTRUCT of{};
    std::string name = dos_dir + "scan.pxf";
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_CREATE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_PATH_NOT_FOUND);
    EXPECT_FALSE(fs::exists(deep / "scan.pxf")) << "nothing is made when the path is refused";
    // _lcreat has no record to fill and may make it.
    HFILE fh = _lcreat(name.c_str(), 0);
    // The same path works here, so the refusal above came from the size of the record and not from
    // the host.
    EXPECT_NE(fh, HFILE_ERROR);
    open_.push_back(fh);
}

} // namespace
