// SERSCAN's raw-scan header writer: the same records as the driver's, and
// a console line naming the record that was not written whole.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "pxf_layout.h"
#include "pxf_testing.h"
#include "pxfhdr.h"
#include "testdir.h"

namespace {

using pxf_layout::Bytes;

// Collects what the program prints on stdout through a pipe, which the
// file-size limit of a full-disk test does not reach.
class StdoutPipe {
  public:
    StdoutPipe() {
        // Text still buffered from before would otherwise end up in the pipe and be taken for the
        // program's.
        std::fflush(stdout);
        EXPECT_EQ(pipe(fds_), 0);
        saved_ = dup(STDOUT_FILENO);
        dup2(fds_[1], STDOUT_FILENO);
        // Leaves stdout as the sole write end in this process, which Finish() relies on to reach
        // the end of the data. Nothing reads the pipe before then, so the output has to fit in its
        // buffer.
        close(fds_[1]);
    }
    // Restores stdout even when a test returns early; after an explicit Finish() the second call
    // just returns the text.
    ~StdoutPipe() { Finish(); }
    std::string Finish() {
        if (saved_ >= 0) {
            std::fflush(stdout);
            // Replaces the last write end, so the read loop below ends with 0 instead of waiting
            // for more.
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
            saved_ = -1;
            char buf[4096];
            ssize_t n;
            while ((n = read(fds_[0], buf, sizeof buf)) > 0)
                text_.append(buf, static_cast<size_t>(n));
            close(fds_[0]);
        }
        return text_;
    }

  private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
    std::string text_;
};

// SERSCAN's table: the level map, then 512 zero bytes.
Bytes Table(int levels) {
    Bytes t = pxf_layout::LevelMap(levels);
    t.resize(768, 0);
    return t;
}

struct HdrCase {
    const char* name;
    int16_t mode, width_extent, height_extent, resolution, levels;
    // Pixels, which in these rows are extent times resolution over 25: 100 at 200 gives 800, 12 at
    // 50 gives 24.
    unsigned width, height;
};

const HdrCase kHdrCases[] = {
    {"Colour", 0, 100, 160, 200, 64, 800, 1280},
    {"Gray", 1, 50, 80, 100, 16, 200, 320},
    {"OptGray", 2, 12, 9, 50, 256, 24, 18},
    {"BlackAndWhite", 3, 5, 4, 50, 2, 10, 8},
};

class SerscanPxf : public TestDir, public ::testing::WithParamInterface<HdrCase> {};

TEST_P(SerscanPxf, WritesHeaderBlock) {
    const HdrCase& c = GetParam();
    const HFILE fh = _lcreat("image.pxf", 0);
    ASSERT_NE(fh, HFILE_ERROR);
    const Bytes table = Table(c.levels);
    StdoutPipe out;
    const int result = WriteRawPXfHeaders(fh, c.mode, c.width_extent, c.height_extent, c.resolution,
                                          c.levels, table.data());
    // Finish() comes before the other checks so that their failure messages reach the real stdout.
    EXPECT_EQ(out.Finish(), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(_lclose(fh), 0);

    using namespace pxf_layout;
    EXPECT_EQ(
        ReadBytes(path("image.pxf")),
        Concat({FileHeader(), Descriptor(Raw(c.mode, c.width, c.height, c.levels, 0)), table}));
}

INSTANTIATE_TEST_SUITE_P(, SerscanPxf, ::testing::ValuesIn(kHdrCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    // The limit picks the record that is cut short. The first takes 64 bytes and the second 128,
    // so a limit of 100 leaves 36 for ImgDesc, and 500 leaves 500 - 192 = 308 for the 768-byte
    // table.
    unsigned limit; // bytes the disk takes
    const char* line;
};

class SerscanPxfFailure : public TestDir, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SerscanPxfFailure, PrintsRecordAndFails) {
    const FailCase& c = GetParam();
    const HFILE fh = _lcreat("image.pxf", 0);
    ASSERT_NE(fh, HFILE_ERROR);
    const Bytes table = Table(256);
    int result;
    StdoutPipe out;
    {
        // Lives in its own block so that it is gone before the output is collected and checked.
        WriteLimit limit(c.limit);
        result = WriteRawPXfHeaders(fh, 1, 50, 80, 100, 256, table.data());
    }
    EXPECT_EQ(out.Finish(), c.line);
    EXPECT_EQ(result, -1);
    _lclose(fh);
}

INSTANTIATE_TEST_SUITE_P(
    , SerscanPxfFailure,
    ::testing::Values(FailCase{"FileSpec", 10, "FileSpec rslt = 0 num_written = 10\n"},
                      FailCase{"ImgDesc", 100, "ImgDesc rslt = 0 num_written = 36\n"},
                      FailCase{"GrayDisp", 500, "GrayDisp rslt = 0 num_written = 308\n"}),
    [](const auto& info) { return std::string(info.param.name); });

using SerscanPxfWrite = TestDir;

TEST_F(SerscanPxfWrite, FailedWriteGivesDosError) {
    // _lopen does not create a file, so an empty one has to be there first.
    WriteBytes(path("image.pxf"), Bytes());
    const HFILE fh = _lopen("image.pxf", READ); // no writes on this handle
    ASSERT_NE(fh, HFILE_ERROR);
    const Bytes table = Table(256);
    StdoutPipe out;
    const int result = WriteRawPXfHeaders(fh, 1, 50, 80, 100, 256, table.data());
    // Here the write itself fails, with DOS error 5, access denied; a write cut short by a full
    // disk gives rslt 0 and a partial count instead.
    EXPECT_EQ(out.Finish(), "FileSpec rslt = 5 num_written = 0\n");
    EXPECT_EQ(result, -1);
    _lclose(fh);
}

} // namespace
