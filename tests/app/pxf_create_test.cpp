// Creating and finishing rendered PXF files: every byte of the header
// block against the file layout, and every failure with its message and
// without a block left behind.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "image/create.h"
#include "image/pxf.h"
#include "image/udg.h"
#include "pxf_layout.h"
#include "pxf_testing.h"

namespace {

using pxf_layout::Bytes;

class PxfTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        blocks_ = PixTest_GlobalBlockCount();
        local_blocks_ = PixTest_LocalBlockCount();
    }

    void SetScan(int16_t mode, int16_t dither, int16_t levels, uint16_t w, uint16_t h) {
        ScanStateRec s = GetState();
        s.scan_mode = mode;
        s.dither = dither;
        s.levels = levels;
        s.width = w;
        s.height = h;
        SetState(s);
    }

    // Nothing tracked or locked is left over: ScanState is the list's only
    // block and is unlocked.
    void ExpectNothingLeft() {
        EXPECT_EQ(CList->count, 1);
        EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_);
        EXPECT_EQ(PixTest_LocalBlockCount(), local_blocks_);
        EXPECT_EQ(GlobalFlags(hScanState) & GMEM_LOCKCOUNT, 0u);
    }

    unsigned blocks_ = 0;
    unsigned local_blocks_ = 0;
};

struct CreateCase {
    const char* name;
    int16_t mode, dither, levels;
    // Expected by the format: class, descriptor levels, the palette ramp
    // (entries and step), MAX_COLOR and the level count of the level map.
    unsigned image_class, desc_levels;
    int ramp_entries, ramp_step;
    int16_t max_color;
    int map_levels;
};

const CreateCase kCreateCases[] = {
    {"Colour2", 0, 0, 2, 0, 2, 2, 32, 2, 2},
    {"Colour16", 0, 0, 16, 0, 16, 16, 4, 16, 16},
    {"Colour100", 0, 0, 100, 0, 100, 100, 1, 100, 100}, // 64 / 100 = 0 becomes 1
    {"Colour256", 0, 0, 256, 0, 256, 256, 1, 256, 256},
    {"ColourDitherKeepsClass", 0, 1, 16, 0, 16, 16, 4, 16, 16},
    {"ColourLevels0Is256", 0, 0, 0, 0, 256, 256, 1, 256, 256},
    {"Gray2", 1, 0, 2, 1, 2, 2, 32, 2, 2},
    {"Gray16", 1, 0, 16, 1, 16, 16, 4, 16, 16},
    {"Gray100", 1, 0, 100, 1, 100, 100, 1, 100, 100},
    {"Gray256", 1, 0, 256, 1, 256, 256, 1, 256, 256},
    {"GrayDitheredIsBlackAndWhite", 1, 1, 256, 3, 2, 1, 1, 1, 1},
    {"OptGray16", 2, 0, 16, 1, 16, 16, 4, 16, 16},
    {"OptGray100", 2, 0, 100, 1, 100, 100, 1, 100, 100},
    {"OptGray256", 2, 0, 256, 1, 256, 256, 1, 256, 256},
    {"BlackAndWhite", 3, 0, 2, 3, 2, 1, 1, 1, 1},
};

class PxfCreate : public PxfTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(PxfCreate, WritesHeaderDescriptorAndPalette) {
    const CreateCase& c = GetParam();
    SetScan(c.mode, c.dither, c.levels, 37, 5);
    WriteBytes(path("scan.pxf"), Bytes(3000, 0xAB)); // an old file is replaced

    const HFILE fh = CreatePXfFile("scan.pxf", c.mode);
    ASSERT_NE(fh, HFILE_ERROR);
    EXPECT_EQ(_llseek(fh, 0, 1), 960);
    EXPECT_EQ(_lclose(fh), 0);

    using namespace pxf_layout;
    const Bytes expected =
        Concat({FileHeader(), Descriptor(Rendered(c.image_class, 37, 5, c.desc_levels)),
                RampPalette(c.ramp_entries, c.ramp_step)});
    EXPECT_EQ(ReadBytes(path("scan.pxf")), expected);
    EXPECT_EQ(MAX_COLOR, c.max_color);
    EXPECT_EQ(PXfPalPos, 192u);
    EXPECT_EQ(PXfDataPos, 960u);
    EXPECT_EQ(Bytes(GrayDispPal, GrayDispPal + 256), LevelMap(c.map_levels));
    EXPECT_EQ(GetState().levels, c.levels == 0 ? 256 : c.levels);
    EXPECT_TRUE(PixTest_Transcript().empty());
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(, PxfCreate, ::testing::ValuesIn(kCreateCases),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Fault { GlobalAlloc, GlobalLock, LocalAlloc, WriteLimit, NoDirectory };

struct CreateFailure {
    const char* name;
    Fault fault;
    unsigned nth; // the failing call, or the byte limit of the writes
    const char* text;
    bool file_kept;
};

// The calls in order: the lock of ScanState; the palette block through the
// resource manager (its record: allocation 1, lock 2; the block:
// allocation 2; its node: allocation 3, lock 3; the previous node: lock 4);
// the lock of the palette (5); the descriptor's lock of ScanState (6).
const CreateFailure kCreateFailures[] = {
    {"ScanStateLock", Fault::GlobalLock, 1, "CreatePXfFile FAILED ScanState LOCK", false},
    {"FileCreate", Fault::NoDirectory, 0, "FAILED scan.pxf Open", false},
    {"PaletteAlloc", Fault::GlobalAlloc, 2, "CreatePXfFile FAILED hPal ALLOC", false},
    {"PaletteLock", Fault::GlobalLock, 5, "CreatePXfFile FAILED hPal LOCK", false},
    {"HeaderWrite", Fault::WriteLimit, 10, "FAILED Write PXfFileSpec", true},
    {"DescriptorWrite", Fault::WriteLimit, 100, "FAILED Write PXfImgSpec", true},
    {"DescriptorStateLock", Fault::GlobalLock, 6, "FAILED Write PXfImgSpec", true},
    {"LocalBuffer", Fault::LocalAlloc, 1, "CreatePXfFile FAILED LocalAlloc", true},
};

class PxfCreateFailure : public PxfTest, public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(PxfCreateFailure, ReportsAndReleasesEverything) {
    const CreateFailure& c = GetParam();
    SetScan(1, 0, 16, 20, 10);
    const std::string name = c.fault == Fault::NoDirectory ? "nodir/scan.pxf" : "scan.pxf";
    HFILE fh = 0;
    {
        std::unique_ptr<WriteLimit> limit;
        switch (c.fault) {
        case Fault::GlobalAlloc:
            PixTest_FailGlobalAlloc(c.nth);
            break;
        case Fault::GlobalLock:
            PixTest_FailGlobalLock(c.nth);
            break;
        case Fault::LocalAlloc:
            PixTest_FailLocalAlloc(c.nth);
            break;
        case Fault::WriteLimit:
            limit = std::make_unique<WriteLimit>(c.nth);
            break;
        case Fault::NoDirectory:
            break;
        }
        fh = CreatePXfFile(name.c_str(), 1);
    }
    PixTest_FailGlobalAlloc(0);
    PixTest_FailGlobalLock(0);
    PixTest_FailLocalAlloc(0);

    EXPECT_EQ(fh, HFILE_ERROR);
    EXPECT_EQ(PixTest_Transcript(), std::vector<std::string>{InfoBoxLine(" Message ", c.text)});
    EXPECT_EQ(std::filesystem::exists(path("scan.pxf")), c.file_kept);
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(, PxfCreateFailure, ::testing::ValuesIn(kCreateFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PxfTest, ShortPaletteWriteIsReportedAndCreationGoesOn) {
    SetScan(0, 0, 16, 20, 10);
    HFILE fh;
    {
        WriteLimit limit(500);
        fh = CreatePXfFile("scan.pxf", 0);
    }
    ASSERT_NE(fh, HFILE_ERROR);
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{InfoBoxLine(" Message ", "Failed pal write")});
    EXPECT_EQ(PXfPalPos, 192u);
    EXPECT_EQ(_lclose(fh), 0);
    EXPECT_EQ(ReadBytes(path("scan.pxf")).size(), 500u);
    ExpectNothingLeft();
}

// UpdatePXfFile rewrites the descriptor from ScanState and the class the
// renderer left in the record, and closes the file.
struct UpdateCase {
    const char* name;
    uint16_t image_class;
    int16_t levels;
    unsigned desc_levels;
};

const UpdateCase kUpdateCases[] = {
    {"Colour", 0, 200, 200},
    {"Gray", 1, 16, 16},
    // A gray scan dithered to black and white keeps ScanState's gray
    // levels; the file says what its palette holds.
    {"BlackAndWhite", 3, 256, 2},
};

class PxfUpdate : public PxfTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(PxfUpdate, RewritesDescriptorAndCloses) {
    const UpdateCase& c = GetParam();
    SetScan(c.image_class == 0 ? 0 : 1, 0, c.levels, 4, 3);
    const HFILE fh = CreatePXfFile("scan.pxf", 0);
    ASSERT_NE(fh, HFILE_ERROR);
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ASSERT_EQ(_lwrite(fh, pixels.data(), 15), 15u);
    ImgDescTable.image_class = c.image_class;               // as the renderer leaves it
    SetScan(c.image_class == 0 ? 0 : 1, 0, c.levels, 5, 3); // the size the scan reported

    EXPECT_EQ(UpdatePXfFile(fh), 0);
    EXPECT_EQ(_lclose(fh), HFILE_ERROR) << "closed";

    using namespace pxf_layout;
    const Bytes all = ReadBytes(path("scan.pxf"));
    ASSERT_EQ(all.size(), 975u);
    EXPECT_EQ(Bytes(all.begin() + 64, all.begin() + 192),
              Descriptor(Rendered(c.image_class, 5, 3, c.desc_levels)));
    EXPECT_EQ(Bytes(all.begin() + 960, all.end()), pixels);
    EXPECT_TRUE(PixTest_Transcript().empty());
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(, PxfUpdate, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PxfTest, UpdateWithoutScanStateLeavesFileOpen) {
    SetScan(1, 0, 16, 4, 3);
    const HFILE fh = CreatePXfFile("scan.pxf", 1);
    ASSERT_NE(fh, HFILE_ERROR);
    PixTest_FailGlobalLock(1);
    EXPECT_EQ(UpdatePXfFile(fh), -1);
    EXPECT_EQ(PixTest_Transcript(), std::vector<std::string>{InfoBoxLine(
                                        " Message ", "UpdatePXfFile: Failed ScanState Lock")});
    EXPECT_EQ(_lclose(fh), 0) << "still open";
}

TEST_F(PxfTest, UpdateWriteFailureClosesFile) {
    SetScan(1, 0, 16, 4, 3);
    const HFILE fh = CreatePXfFile("scan.pxf", 1);
    ASSERT_NE(fh, HFILE_ERROR);
    int result;
    {
        WriteLimit limit(100); // the descriptor at 64..191 crosses it
        result = UpdatePXfFile(fh);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{InfoBoxLine(" Message ", "Error writing PXf ")});
    EXPECT_EQ(_lclose(fh), HFILE_ERROR) << "closed";
}

} // namespace
