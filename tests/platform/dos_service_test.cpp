// The DOS services: the one drive, the current directory as DOS gives it,
// making and removing, commit, and free space as DOS reports it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "pixplat/testing.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

// Adds the canonical test directory to TestDir, and helpers that put host paths and DosGetCurDir's
// answers into one form, so that the two can be compared as strings.
class DosServiceTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        // canonical resolves symbolic links and fails on a path that does not exist, so it runs
        // after the base SetUp.
        root_ = fs::canonical(dir());
    }
    void TearDown() override {
        // The environment belongs to the process. A value left here would reach later tests, among
        // them the one that compares the answer with the host's own figures.
        PixTest_SetDiskSpace(0, 0);
        unsetenv("PIXORA_DISK_FREE");
        TestDir::TearDown();
    }
    // DosGetCurDir's answer for a host directory: no drive, no leading
    // backslash.
    static std::string CurDirOf(const fs::path& host) {
        // "/tmp/x" becomes "tmp\x", and "/" becomes the empty string. The path must be absolute,
        // since its first character is dropped unseen.
        std::string dos = host.string().substr(1);
        std::replace(dos.begin(), dos.end(), '/', '\\');
        return dos;
    }
    static std::string CurDir() {
        char buf[PIX_PATH_MAX];
        if (DosGetCurDir(0, buf, sizeof buf) != 0)
            return "<error>";
        return buf;
    }

    fs::path root_;
};

TEST_F(DosServiceTest, OnlyDriveC) {
    // Drive numbers start at 0 here, so 2 is C:. DosGetCurDir and DosGetDiskFree count from 1
    // instead, with 0 for the current drive.
    EXPECT_EQ(DosGetDrive(), 2);
    EXPECT_EQ(DosSetDrive(2), 0);
    for (int drive : {0, 1, 3, 25}) {
        EXPECT_EQ(DosSetDrive(drive), -1) << drive;
        EXPECT_EQ(DosLastError(), DOSERR_INVALID_DRIVE);
    }
    EXPECT_EQ(DosGetDrive(), 2);
}

TEST_F(DosServiceTest, CurrentDirectoryAsDosGivesIt) {
    EXPECT_EQ(CurDir(), CurDirOf(root_));
    char buf[PIX_PATH_MAX];
    ASSERT_EQ(DosGetCurDir(3, buf, sizeof buf), 0) << "3 names C:";
    EXPECT_EQ(std::string(buf), CurDirOf(root_));
    EXPECT_EQ(DosGetCurDir(1, buf, sizeof buf), -1);
    EXPECT_EQ(DosLastError(), DOSERR_INVALID_DRIVE);

    // A buffer that cannot hold it fails instead of being cut.
    const std::string want = CurDirOf(root_);
    // One byte short: the characters of the path fit, but the terminating NUL does not. The next
    // buffer is longer by just that byte.
    std::string small(want.size(), '#');
    EXPECT_EQ(DosGetCurDir(0, small.data(), static_cast<UINT>(small.size())), -1);
    std::string exact(want.size() + 1, '#');
    EXPECT_EQ(DosGetCurDir(0, exact.data(), static_cast<UINT>(exact.size())), 0);
    // c_str() stops the comparison at the NUL. The string itself is one character longer than
    // want, because it counts the terminator.
    EXPECT_EQ(exact.c_str(), want);

    ASSERT_EQ(DosChDir("C:\\"), 0);
    EXPECT_EQ(CurDir(), "") << "the root is the empty directory";
}

TEST_F(DosServiceTest, ChDirTakesAnyDosPath) {
    fs::create_directories(dir() / "Work" / "Scans");
    WriteBytes(path("plain.txt"), {'x'});
    const std::string top = CurDirOf(root_);
    const std::string work = top + "\\Work";
    const std::string scans = work + "\\Scans";
    // Spelled "c:" and "work" on purpose. The expected answer is still "Work", the spelling on the
    // host.
    const std::string abs = "c:\\" + top + "\\work";
    struct Case {
        std::string path;
        int result;
        std::string now; // DosGetCurDir afterwards
    };
    // The order matters, since each case starts in the directory the one before it left. "scans"
    // is found because WORK came first, "..\.." climbs from Work\Scans to the top, and "C:SCANS"
    // without a backslash after the colon is relative to Work. The last four fail and must leave
    // Work current.
    for (const Case& c :
         {Case{"WORK", 0, work}, Case{"scans", 0, scans}, Case{"..\\..", 0, top},
          Case{abs, 0, work}, Case{"C:SCANS", 0, scans}, Case{"/", 0, ""}, Case{abs, 0, work},
          Case{"NOSUCH", -1, work}, Case{"..\\PLAIN.TXT", -1, work}, Case{"D:\\", -1, work},
          Case{"", -1, work}}) {
        EXPECT_EQ(DosChDir(c.path.c_str()), c.result) << c.path;
        EXPECT_EQ(CurDir(), c.now) << c.path;
    }
    // The loop checks results but not error codes, so two of its failing cases are repeated: an
    // unknown drive and a missing directory give different codes.
    EXPECT_EQ(DosChDir("D:\\"), -1);
    EXPECT_EQ(DosLastError(), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(DosChDir("NOSUCH"), -1);
    EXPECT_EQ(DosLastError(), DOSERR_PATH_NOT_FOUND);
}

TEST_F(DosServiceTest, MkDirAndDelete) {
    EXPECT_EQ(DosMkDir("Scans"), 0);
    EXPECT_TRUE(fs::is_directory(dir() / "Scans"));
    // On a host file system that tells case apart, a plain mkdir of SCANS would succeed. The
    // refusal has to come from a search without regard to case.
    EXPECT_EQ(DosMkDir("SCANS"), -1) << "the name is taken in another case";
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(DosMkDir("NOSUCH\\DIR"), -1);
    EXPECT_EQ(DosLastError(), DOSERR_PATH_NOT_FOUND);

    WriteBytes(path("Scans/prescan.tmp"), {'p'});
    EXPECT_EQ(DosDelete("SCANS\\PRESCAN.TMP"), 0);
    EXPECT_FALSE(fs::exists(dir() / "Scans" / "prescan.tmp"));
    EXPECT_EQ(DosDelete("SCANS\\PRESCAN.TMP"), -1);
    EXPECT_EQ(DosLastError(), DOSERR_FILE_NOT_FOUND);
    // Scans is empty by now, so the refusal is due to its being a directory and not to its
    // contents.
    EXPECT_EQ(DosDelete("SCANS"), -1) << "a directory is not deleted";
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_directory(dir() / "Scans"));
}

TEST_F(DosServiceTest, CommitFlushesAnOpenFile) {
    HFILE fh = _lcreat("out.bin", 0);
    ASSERT_NE(fh, HFILE_ERROR);
    ASSERT_EQ(_lwrite(fh, "data", 4), 4u);
    EXPECT_EQ(DosCommit(fh), 0);
    EXPECT_EQ(_lclose(fh), 0);
    EXPECT_EQ(DosCommit(fh), -1);
    EXPECT_EQ(DosLastError(), DOSERR_INVALID_HANDLE);
}

TEST_F(DosServiceTest, DiskFreeOfTheHostFileSystem) {
    DOSDISKFREE df{};
    ASSERT_EQ(DosGetDiskFree(0, &df), 0);
    EXPECT_EQ(df.bytes_per_sector, 512);
    // 64 sectors of 512 bytes make a cluster of 32768 bytes, the divisor used in the checks below.
    EXPECT_EQ(df.sectors_per_cluster, 64);
    EXPECT_LE(df.avail_clusters, df.total_clusters);
    // Capacity is compared exactly. Free space can change between the two queries, so it gets just
    // the upper bound above.
    const fs::space_info host = fs::space(dir());
    EXPECT_EQ(df.total_clusters, std::min<uintmax_t>(host.capacity / 32768, 65535));
    DOSDISKFREE c{};
    EXPECT_EQ(DosGetDiskFree(3, &c), 0);
    EXPECT_EQ(DosGetDiskFree(1, &c), -1);
    EXPECT_EQ(DosGetDiskFree(4, &c), -1);
}

// A disk size and free space in bytes, with the cluster counts expected for them. The label also
// becomes part of the test's name, so it must be unique and free of spaces and punctuation.
struct DiskCase {
    const char* label;
    uint64_t total;
    uint64_t free;
    WORD total_clusters;
    WORD avail_clusters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DiskCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const DiskCase& c, std::ostream* os) {
    *os << c.label;
}

class DosDiskFreeCases : public DosServiceTest, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(DosDiskFreeCases, ClustersAreCapped) {
    const DiskCase& c = GetParam();
    PixTest_SetDiskSpace(c.total, c.free);
    DOSDISKFREE df{};
    ASSERT_EQ(DosGetDiskFree(0, &df), 0);
    EXPECT_EQ(df.total_clusters, c.total_clusters);
    EXPECT_EQ(df.avail_clusters, c.avail_clusters);
    // The product the application computes in 32 bits never wraps.
    const uint32_t bytes =
        uint32_t{df.avail_clusters} * df.sectors_per_cluster * df.bytes_per_sector;
    // The right side is computed in 64 bits, so a wrapped 32-bit product would differ. The
    // largest, 65535 * 64 * 512 = 2147450880, also stays below 2^31.
    EXPECT_EQ(uint64_t{bytes}, uint64_t{c.avail_clusters} * 32768);
    EXPECT_LE(bytes, 2147450880u);
}

// 100 MiB is 104857600 / 32768 = 3200 clusters. 32767 free bytes are one short of a cluster and
// count as 0. One byte below 65535 whole clusters gives 65534. 4 GiB would be 131072 clusters and
// is capped at 65535.
INSTANTIATE_TEST_SUITE_P(
    Dos, DosDiskFreeCases,
    ::testing::Values(DiskCase{"Small", 100 << 20, 50 << 20, 3200, 1600},
                      DiskCase{"PartClusterDropped", 1 << 20, 32767, 32, 0},
                      DiskCase{"JustBelowCap", 4ull << 30, 2147450880ull - 1, 65535, 65534},
                      DiskCase{"AtCap", 4ull << 30, 2147450880ull, 65535, 65535},
                      DiskCase{"TwoGiB", 4ull << 30, 2ull << 30, 65535, 65535},
                      DiskCase{"Terabytes", 16ull << 40, 3ull << 40, 65535, 65535},
                      DiskCase{"Full", 1ull << 40, 0, 65535, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DosServiceTest, DiskFreeFromTheEnvironment) {
    setenv("PIXORA_DISK_FREE", "1000000", 1);
    DOSDISKFREE df{};
    ASSERT_EQ(DosGetDiskFree(0, &df), 0);
    // The variable holds bytes: 1000000 / 32768 is 30, and the remaining 16960 bytes are dropped.
    EXPECT_EQ(df.avail_clusters, 1000000 / 32768);
}

} // namespace
