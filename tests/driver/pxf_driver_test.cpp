// The driver's copy of the PXF routines, reached through the probe module
// of the standard build while the application's copy runs beside it: the
// raw scan file's header block byte for byte, the standard build's whole
// sequence, and every failure with its message and without a block left.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "pixora/pxfrec.h"
#include "pxf_layout.h"
#include "pxf_testing.h"

namespace {

using pxf_layout::Bytes;

// The blanks at both ends belong to the caption and are compared too. The failed ScanState lock in
// UpdateTable is reported under a different caption.
const char kCaption[] = " ScanDriver Message ";

// Loads the probe module beside the application and gives it a list of its own, so each test
// starts with an empty driver list and a known count of global blocks.
class DriverPxfTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so the failure has to be
        // tested here before the module is loaded.
        if (HasFatalFailure())
            return;
        lib_ = LoadLibrary("drvprobe.sdv");
        // LoadLibrary reports failure by a value below 32, not by 0 alone.
        ASSERT_GE(lib_, 32);
        Get(SetGlobals, "ProbeSetGlobals");
        Get(CreateList, "ProbeCreateList");
        Get(DrvImplode, "ProbeImplode");
        Get(Count, "ProbeListCount");
        Get(Create, "ProbeCreatePXfFile");
        Get(WriteHeaders, "ProbeWritePXfHeaders");
        Get(UpdateTable, "ProbeUpdateImgTable");
        Get(ReadHdr, "ProbeReadPXfHdr");
        Get(SetScan, "ProbeSetScan");
        Get(DrvFileSpecHdr, "ProbeFileSpecHdr");
        Get(DrvImgDescTable, "ProbeImgDescTable");
        Get(DrvGrayDispPal, "ProbeGrayDispPal");
        Get(DrvState, "ProbePxfState");
        // The driver gets the application's ScanState handle, so both sides work on the same
        // block: SetState below reaches the driver, and the levels it writes back show in
        // GetState.
        SetGlobals(0, hScanState, lib_, hInst);
        ASSERT_NE(CreateList(), nullptr);
        // Taken after CreateList, so the baseline includes the driver's list header;
        // ExpectNothingLeft then finds equality when only the header remains.
        blocks_ = PixTest_GlobalBlockCount();
    }
    void TearDown() override {
        // Disarms leftover faults first, so that a test which stopped early does not make the
        // cleanup below fail.
        PixTest_FailGlobalAlloc(0);
        PixTest_FailGlobalLock(0);
        // gtest runs TearDown even when SetUp failed, so the pointer may still be null and the
        // library not loaded. Implode has to run before FreeLibrary, since its code lives in the
        // module.
        if (DrvImplode != nullptr)
            DrvImplode();
        if (lib_ >= 32)
            FreeLibrary(lib_);
        AppTest::TearDown();
    }

    // F is deduced as the function type of the member passed in, so the cast takes its signature
    // from the declaration below. That signature must match the probe's, because nothing checks
    // it.
    template <typename F> void Get(F*& f, const char* name) {
        f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        ASSERT_NE(f, nullptr) << name;
    }

    // Changes five fields and keeps the rest of the record as it stands. It hides the base class's
    // SetState, hence the qualified call at the end.
    void SetState(int16_t mode, int16_t dither, int16_t levels, uint16_t w, uint16_t h) {
        ScanStateRec s = GetState();
        s.scan_mode = mode;
        s.dither = dither;
        s.levels = levels;
        s.width = w;
        s.height = h;
        AppTest::SetState(s);
    }

    // Three separate leaks are looked for: a node left in the driver's list, a global block
    // allocated outside it or not freed, and a lock on ScanState without its unlock.
    void ExpectNothingLeft() {
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_);
        EXPECT_EQ(GlobalFlags(hScanState) & GMEM_LOCKCOUNT, 0u);
    }

    // A snapshot of the whole table, 256 entries of 3 bytes; a later change by the driver does not
    // reach it.
    Bytes Pal() const {
        const uint8_t* p = DrvGrayDispPal();
        return Bytes(p, p + 768);
    }

    HINSTANCE lib_ = 0;
    unsigned blocks_ = 0;
    void (*SetGlobals)(HWND, HGLOBAL, HINSTANCE, HINSTANCE) = nullptr;
    RMListHdr* (*CreateList)() = nullptr;
    void (*DrvImplode)() = nullptr;
    int (*Count)() = nullptr;
    HFILE (*Create)(LPCSTR, int) = nullptr;
    int (*WriteHeaders)(HFILE, int16_t, int16_t, int16_t) = nullptr;
    int (*UpdateTable)(HFILE, int) = nullptr;
    int (*ReadHdr)(HWND, HFILE) = nullptr;
    void (*SetScan)(int16_t, int16_t) = nullptr;
    FileSpecHdrRec* (*DrvFileSpecHdr)() = nullptr;
    ImgDescTableRec* (*DrvImgDescTable)() = nullptr;
    uint8_t* (*DrvGrayDispPal)() = nullptr;
    void (*DrvState)(uint32_t*, uint32_t*, int16_t*) = nullptr;
};

struct DrvCreateCase {
    const char* name;
    int16_t mode, dither, levels;
    unsigned desc_levels; // ScanState's levels after a 0 became 256
    // The entry count equals max_color in each row below. The step is 64 divided by the entries,
    // but at least 1: 16 entries give 4, 2 give 32, 100 give 1. A single entry has step 1.
    int ramp_entries, ramp_step;
    int16_t max_color;
};

// Dithered gray and black and white end with max_color 1, while their descriptors keep the level
// counts 256 and 2; the two values must not be derived from each other.
const DrvCreateCase kDrvCreateCases[] = {
    {"Colour16", 0, 0, 16, 16, 16, 4, 16},    {"ColourLevels0", 0, 0, 0, 256, 256, 1, 256},
    {"Gray100", 1, 0, 100, 100, 100, 1, 100}, {"GrayDithered", 1, 1, 256, 256, 1, 1, 1},
    {"OptGray2", 2, 0, 2, 2, 2, 32, 2},       {"BlackAndWhite", 3, 0, 2, 2, 1, 1, 1},
};

class DriverPxfCreate : public DriverPxfTest,
                        public ::testing::WithParamInterface<DrvCreateCase> {};

TEST_P(DriverPxfCreate, WritesRawDescriptorAndCreationPalette) {
    const DrvCreateCase& c = GetParam();
    SetState(c.mode, c.dither, c.levels, 10, 6);
    const HFILE fh = Create("image.pxf", c.mode);
    ASSERT_NE(fh, HFILE_ERROR);
    // Seeking 0 bytes from the current position only reads it: 64 bytes of file header, 128 of
    // descriptor and 768 of palette make 960, so creation leaves the file where the pixels start.
    EXPECT_EQ(_llseek(fh, 0, 1), 960);
    EXPECT_EQ(_lclose(fh), 0);

    using namespace pxf_layout;
    EXPECT_EQ(ReadBytes(path("image.pxf")),
              Concat({FileHeader(), Descriptor(Raw(c.mode, 10, 6, c.desc_levels, 24)),
                      RampPalette(c.ramp_entries, c.ramp_step)}));
    // Creation writes the corrected level count back to the shared ScanState: the row with 0
    // levels must read 256 here.
    EXPECT_EQ(GetState().levels, static_cast<int16_t>(c.desc_levels));
    uint32_t pal_pos = 0, data_pos = 0;
    int16_t max_color = 0;
    DrvState(&pal_pos, &data_pos, &max_color);
    EXPECT_EQ(pal_pos, 192u);
    EXPECT_EQ(data_pos, 960u);
    EXPECT_EQ(max_color, c.max_color);
    const Bytes table = Pal();
    // Only the first 256 bytes of the table are the level map that creation builds, so the rest is
    // not compared.
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 256), LevelMap(c.max_color));
    EXPECT_TRUE(PixTest_Transcript().empty());
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(, DriverPxfCreate, ::testing::ValuesIn(kDrvCreateCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeadersCase {
    const char* name;
    int16_t mode, width_extent, height_extent, resolution, levels;
    unsigned width, height;
};

// Pixels are extent times resolution divided by 25: 100 at 200 dpi gives 800, 50 at 100 dpi gives
// 200, and 7 at 50 dpi gives 14.
const HeadersCase kHeadersCases[] = {
    {"Colour200Dpi", 0, 100, 160, 200, 64, 800, 1280},
    {"Gray100Dpi", 1, 50, 80, 100, 256, 200, 320},
    {"OptGray50Dpi", 2, 10, 7, 50, 16, 20, 14},
    // One byte a pixel in the file, packed rows in the descriptor: 10
    // pixels are 2 bytes a row.
    {"BlackAndWhite10Wide", 3, 5, 4, 50, 2, 10, 8},
};

class DriverPxfHeaders : public DriverPxfTest, public ::testing::WithParamInterface<HeadersCase> {};

TEST_P(DriverPxfHeaders, WritesHeaderBlockFromStart) {
    const HeadersCase& c = GetParam();
    uint8_t* table = DrvGrayDispPal();
    // A pattern that is no ramp, so the file can match only if the writer copies the driver's
    // table as it stands. It changes formula at 256, where the level map ends.
    for (int i = 0; i < 768; ++i)
        table[i] = static_cast<uint8_t>(i < 256 ? i / 3 : i % 7);
    SetScan(c.mode, c.levels);
    const HFILE fh = _lcreat("image.pxf", 0);
    ASSERT_NE(fh, HFILE_ERROR);
    const Bytes rest(1200, 0x77);
    ASSERT_EQ(_lwrite(fh, rest.data(), 1200), 1200u); // the writer seeks back to 0

    EXPECT_EQ(WriteHeaders(fh, c.width_extent, c.height_extent, c.resolution), 0);
    EXPECT_EQ(_lclose(fh), 0);

    using namespace pxf_layout;
    // The header block covers 64 + 128 + 768 = 960 bytes; the last 240 of the 1200 filler bytes
    // must survive, which shows that the writer neither truncates the file nor runs past its
    // block.
    const Bytes expected =
        Concat({FileHeader(), Descriptor(Raw(c.mode, c.width, c.height, c.levels, 0)), Pal(),
                Bytes(240, 0x77)});
    EXPECT_EQ(ReadBytes(path("image.pxf")), expected);
    EXPECT_TRUE(PixTest_Transcript().empty());
}

INSTANTIATE_TEST_SUITE_P(, DriverPxfHeaders, ::testing::ValuesIn(kHeadersCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The standard build's sequence for a scan: creation, the header block,
// the pixel data, and the descriptor refreshed from what the scan reported.
TEST_F(DriverPxfTest, StandardScanSequenceEndsWithScanStateDescriptor) {
    // ScanState and the scan parameters differ on purpose, 16 levels against 64, and the first
    // size is not the final one, so the descriptor at the end shows which source wrote it last.
    SetState(1, 0, 16, 280, 456);
    SetScan(1, 64);
    const HFILE fh = Create("image.pxf", 1);
    ASSERT_NE(fh, HFILE_ERROR);
    ASSERT_EQ(WriteHeaders(fh, 5, 3, 50), 0);
    ASSERT_EQ(_llseek(fh, 960, 0), 960);
    const Bytes pixels(60, 9);
    ASSERT_EQ(_lwrite(fh, pixels.data(), 60), 60u);
    SetState(1, 0, 16, 10, 6); // the size the scanner reported
    // The id names the driver string to show if ScanState cannot be locked; it plays no part when
    // the update succeeds.
    EXPECT_EQ(UpdateTable(fh, 12), 0);
    EXPECT_EQ(_lclose(fh), 0);

    using namespace pxf_layout;
    const Bytes all = ReadBytes(path("image.pxf"));
    // 960 header bytes and 60 pixels, which is 10 by 6 at one byte each; the update must not
    // lengthen the file.
    ASSERT_EQ(all.size(), 1020u);
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 64), FileHeader());
    EXPECT_EQ(Bytes(all.begin() + 64, all.begin() + 192), Descriptor(Raw(1, 10, 6, 16, 24)));
    // The palette area now holds the driver's table, because WriteHeaders replaced the ramp from
    // creation and UpdateTable leaves this area alone.
    EXPECT_EQ(Bytes(all.begin() + 192, all.begin() + 960), Pal());
    EXPECT_EQ(Bytes(all.begin() + 960, all.end()), pixels);
    ExpectNothingLeft();
}

TEST_F(DriverPxfTest, ReadSeeksToStartAndChecksMagic) {
    using namespace pxf_layout;
    const Bytes good = Concat({FileHeader(), Descriptor(Raw(0, 30, 20, 256, 24)), Bytes(900)});
    WriteBytes(path("good.pxf"), good);
    Bytes bad = good;
    // One wrong byte inside the magic is enough for the file to be refused, although its length is
    // right.
    bad[3] = ' ';
    WriteBytes(path("bad.pxf"), bad);
    // 150 bytes hold the whole file header but only 86 of the descriptor's 128 bytes, so the magic
    // passes and the second read comes up short.
    WriteBytes(path("short.pxf"), Bytes(good.begin(), good.begin() + 150));

    HFILE fh = _lopen("good.pxf", READ);
    ASSERT_NE(fh, HFILE_ERROR);
    // Moves away from the start, so the read can succeed only if it seeks back to 0 itself.
    ASSERT_EQ(_llseek(fh, 500, 0), 500);
    EXPECT_EQ(ReadHdr(0, fh), 1);
    _lclose(fh);
    const auto* desc = reinterpret_cast<const uint8_t*>(DrvImgDescTable());
    EXPECT_EQ(Bytes(desc, desc + 128), Bytes(good.begin() + 64, good.begin() + 192));
    EXPECT_TRUE(PixTest_Transcript().empty());

    fh = _lopen("short.pxf", READ);
    // A short file gives 0 without a message, while a wrong magic below gives 0 with one; the
    // return value alone does not tell them apart.
    EXPECT_EQ(ReadHdr(0, fh), 0);
    _lclose(fh);
    EXPECT_TRUE(PixTest_Transcript().empty());

    fh = _lopen("bad.pxf", READ);
    EXPECT_EQ(ReadHdr(0, fh), 0);
    _lclose(fh);
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{InfoBoxLine(kCaption, "Not a PXf File ", "system")});
}

// The first two make the nth call of that kind fail; the last needs no injected fault, since the
// file name points into a directory that does not exist.
enum class Fault { GlobalAlloc, GlobalLock, NoDirectory };

struct DrvCreateFailure {
    const char* name;
    Fault fault;
    unsigned nth;
    const char* text;
    // False up to the palette lock, true from the descriptor on: a failure that late leaves the
    // partly written file on disk, and the caller gets no handle to it.
    bool file_kept;
};

// The calls in order, with the driver's list empty at first: the lock of
// ScanState (1); the palette block (record: allocation 1, lock 2; block:
// allocation 2; node: allocation 3, lock 3); its lock (4); the
// descriptor's lock of ScanState (5); the palette copy (record: allocation
// 4, lock 6; block: allocation 5; node: allocation 6, lock 7; previous
// node: lock 8); its lock (9).
const DrvCreateFailure kDrvCreateFailures[] = {
    {"ScanStateLock", Fault::GlobalLock, 1, "CreatePXfFile FAILED ScanState LOCK", false},
    {"FileCreate", Fault::NoDirectory, 0, "Failed OpenFile image.pxf", false},
    {"PaletteAlloc", Fault::GlobalAlloc, 2, "CreatePXfFile FAILED hPal ALLOC", false},
    {"PaletteLock", Fault::GlobalLock, 4, "CreatePXfFile FAILED hPal LOCK", false},
    {"DescriptorStateLock", Fault::GlobalLock, 5, "Failed Write PXf ImgSpec", true},
    {"PaletteCopyAlloc", Fault::GlobalAlloc, 5, "CreatePXfFile FAILED hPalBuf ALLOC", true},
    {"PaletteCopyLock", Fault::GlobalLock, 9, "CreatePXfFile FAILED hPalBuf LOCK", true},
};

class DriverPxfCreateFailure : public DriverPxfTest,
                               public ::testing::WithParamInterface<DrvCreateFailure> {};

TEST_P(DriverPxfCreateFailure, ReportsAndReleasesEverything) {
    const DrvCreateFailure& c = GetParam();
    SetState(1, 0, 16, 10, 6);
    // Armed after SetState and directly before Create, so that call 1 is the first one Create
    // makes and the counts in the table hold. An added lock or allocation in Create shifts those
    // numbers.
    if (c.fault == Fault::GlobalAlloc)
        PixTest_FailGlobalAlloc(c.nth);
    else if (c.fault == Fault::GlobalLock)
        PixTest_FailGlobalLock(c.nth);
    const char* name = c.fault == Fault::NoDirectory ? "nodir/image.pxf" : "image.pxf";
    EXPECT_EQ(Create(name, 1), HFILE_ERROR);
    // Both faults are switched off before the checks, which may themselves lock or allocate.
    PixTest_FailGlobalAlloc(0);
    PixTest_FailGlobalLock(0);

    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{InfoBoxLine(kCaption, c.text, "system")});
    EXPECT_EQ(std::filesystem::exists(path("image.pxf")), c.file_kept);
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(, DriverPxfCreateFailure, ::testing::ValuesIn(kDrvCreateFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Short writes of the header block, each record with its own text.
struct HeadersFailure {
    const char* name;
    // Chosen to fall inside one record each: 10 lies in the file header (bytes 0 to 63), 100 in
    // the image descriptor (64 to 191) and 500 in the palette (192 to 959).
    unsigned limit;
    const char* text;
};

class DriverPxfHeadersFailure : public DriverPxfTest,
                                public ::testing::WithParamInterface<HeadersFailure> {};

TEST_P(DriverPxfHeadersFailure, ReportsTheRecord) {
    const HeadersFailure& c = GetParam();
    SetScan(1, 16);
    const HFILE fh = _lcreat("image.pxf", 0);
    ASSERT_NE(fh, HFILE_ERROR);
    int result;
    {
        // The inner block ends the limit's lifetime before the file is closed and the messages are
        // compared.
        WriteLimit limit(c.limit);
        result = WriteHeaders(fh, 5, 3, 50);
    }
    _lclose(fh);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{InfoBoxLine(kCaption, c.text, "system")});
}

INSTANTIATE_TEST_SUITE_P(
    , DriverPxfHeadersFailure,
    ::testing::Values(HeadersFailure{"FileSpec", 10, "Failed write File Spec "},
                      HeadersFailure{"ImageTable", 100, " failed write Image Table "},
                      HeadersFailure{"Palette", 500, " failed write Palette "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverPxfTest, UpdateFailuresAreReported) {
    SetState(1, 0, 16, 10, 6);
    const HFILE fh = Create("image.pxf", 1);
    ASSERT_NE(fh, HFILE_ERROR);

    // Fails the first lock that UpdateTable makes, the one on ScanState. The text expected below
    // is the driver string with the id passed in, 12.
    PixTest_FailGlobalLock(1);
    EXPECT_EQ(UpdateTable(fh, 12), -1);
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{
                  InfoBoxLine(" Scan Driver Message ", "ScanGray: Failed ScanState Lock")});

    // The transcript accumulates, so the first message has to go before the second failure is
    // compared.
    PixTest_ClearTranscript();
    int result;
    {
        // The descriptor occupies bytes 64 to 191, so a limit of 100 cuts it short. Reaching this
        // text also shows that the handle survived the first failure and that the lock fault
        // struck only once.
        WriteLimit limit(100);
        result = UpdateTable(fh, 12);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(PixTest_Transcript(), std::vector<std::string>{InfoBoxLine(
                                        kCaption, "Failed to write pxf tables", "system")});
    EXPECT_EQ(_lclose(fh), 0);
    ExpectNothingLeft();
}

} // namespace
