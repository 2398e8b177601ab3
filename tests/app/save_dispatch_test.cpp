// The save-as dispatcher: which classes and levels each format takes and
// the refusals, the working buffers, the reserved raw scan file, and what a
// failing save leaves behind (nothing: the destination as it was, no
// temporary file, no open file).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/pxf.h"
#include "pxf_testing.h"
#include "save/saveas.h"
#include "save_support.h"

namespace {

using namespace save_test;

// Builds the complete transcript line of an OK box. Tests compare whole lines, so a change of
// caption, text, icon, buttons or modality shows up as a failure.
std::string BoxLine(const std::string& caption, const std::string& text, const char* icon) {
    return "msgbox caption=\"" + caption + "\" text=\"" + text + "\" buttons=ok icon=" + icon +
           " modal=application answer=ok";
}

// Handles the platform gives out next: a file left open by the save would
// show as a gap.
std::vector<HFILE> NextHandles() {
    std::vector<HFILE> handles;
    // All six are opened before any is closed, otherwise the same handle could come back each
    // time. If 5 to 10 were free, a leaked 5 would turn the list into 6 to 11. The caller must
    // have written src.pxf first.
    for (int i = 0; i < 6; ++i)
        handles.push_back(_lopen("src.pxf", READ));
    for (HFILE fh : handles)
        _lclose(fh);
    return handles;
}

class SaveDispatch : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        // Counted after the base class has set up, so that its own allocations are part of the
        // baseline and only what a test leaves behind makes a difference.
        blocks_ = PixTest_GlobalBlockCount();
        local_blocks_ = PixTest_LocalBlockCount();
    }
    // Every working buffer is released after the save.
    void ExpectBuffersReleased() {
        EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_);
        EXPECT_EQ(PixTest_LocalBlockCount(), local_blocks_);
    }
    unsigned blocks_ = 0;
    unsigned local_blocks_ = 0;
};

// The refusal field is the number expected in save_refusal, and text is the message that goes with
// it.
struct RefusalCase {
    const char* name;
    Image image;
    int16_t code;
    int16_t refusal;
    const char* text;
};

class SaveRefusal : public SaveDispatch, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal is told apart from a real save by save_refusal and the message, since the return value
// is 1 in both cases. The file list shows that neither an output nor a temporary file was made.
TEST_P(SaveRefusal, ShowsReasonAndReturnsSuccess) {
    const RefusalCase& c = GetParam();
    EXPECT_EQ(Save(c.image, c.code), 1) << "a refusal closes the dialog like a save";
    EXPECT_EQ(save_refusal, c.refusal);
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{BoxLine("Save As", c.text, "exclamation")});
    EXPECT_EQ(Files(), (std::vector<std::string>{"src.pxf"}));
    ExpectBuffersReleased();
}

const char kAsGray[] = "Cannot save a color image as gray";
const char kAsColour[] = "Cannot save a gray or BW image as color image";
const char kAsBw[] = "Cannot save a gray or color image as BW image";
const char kPcxLevels[] = "PCX format does not support more than 64 levels of gray";
const char kSixteen[] = "Image has more than 16 colors";

// The refusals are: 1 colour as gray, 2 gray or black and white as colour, 3 anything else as
// black and white, 4 too many gray levels for PCX, 5 more than 16 levels for 16-colour PCX. The
// 128 and 17 level cases have accepted counterparts at 64 and 16 further down. The last argument
// names each test, so names must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    , SaveRefusal,
    ::testing::Values(
        RefusalCase{"ColourAsPxfGray", ColourImage(4, 2), FT_PXF_GRAY, 1, kAsGray},
        RefusalCase{"ColourAsTarga8", ColourImage(4, 2), FT_TGA8_GRAY, 1, kAsGray},
        RefusalCase{"GraySavedWithSaveCommand", GrayImage(4, 2, 16), FT_PXF_COLOR, 2, kAsColour},
        RefusalCase{"BwAsTiffColour", BwImage(4, 2), FT_TIF_COLOR, 2, kAsColour},
        RefusalCase{"GrayAsTargaTrueColour", GrayImage(4, 2, 16), FT_TGA24_TRUE, 2, kAsColour},
        RefusalCase{"ColourAsTiffBw", ColourImage(4, 2), FT_TIF_BW, 3, kAsBw},
        RefusalCase{"GrayAsTiffBw", GrayImage(4, 2, 16), FT_TIF_BW, 3, kAsBw},
        RefusalCase{"Gray128AsPcx", GrayImage(4, 2, 128), FT_PCX_COLOR, 4, kPcxLevels},
        RefusalCase{"Colour17AsPcx16", ColourImage(4, 2, 17), FT_PCX_VGA16, 5, kSixteen},
        RefusalCase{"Gray32AsPcx16", GrayImage(4, 2, 32), FT_PCX_VGA16, 5, kSixteen}),
    [](const auto& info) { return std::string(info.param.name); });

struct AcceptCase {
    const char* name;
    Image image;
    int16_t code;
};

class SaveAccepted : public SaveDispatch, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(SaveAccepted, WritesWithoutMessage) {
    const AcceptCase& c = GetParam();
    EXPECT_EQ(Save(c.image, c.code), 1);
    EXPECT_EQ(save_refusal, 0);
    EXPECT_TRUE(PixTest_Transcript().empty());
    // Only a lower bound that shows real output was written; the content is not examined here.
    EXPECT_GT(Output().size(), 128u);
    // The save leaves the image's level count in this global.
    EXPECT_EQ(MAX_COLOR, static_cast<int16_t>(c.image.levels));
    ExpectBuffersReleased();
}

// Holds the largest level counts that pass, 64 for gray PCX and 16 for 16-colour PCX. It also
// shows where the class rules are looser: black and white goes into the gray formats, and colour
// into gray TIFF, although colour as gray PXF or 8-bit Targa is refused.
INSTANTIATE_TEST_SUITE_P(
    , SaveAccepted,
    ::testing::Values(AcceptCase{"Gray64AsPcx", GrayImage(20, 9, 64), FT_PCX_COLOR},
                      AcceptCase{"Colour256AsPcx", ColourImage(20, 9, 254), FT_PCX_COLOR},
                      AcceptCase{"Colour16AsPcx16", ColourImage(20, 9, 16), FT_PCX_VGA16},
                      AcceptCase{"BwAsTiffGray", BwImage(20, 9), FT_TIF_GRAY},
                      AcceptCase{"BwAsEpsGray", BwImage(20, 9), FT_EPS_GRAY},
                      AcceptCase{"ColourAsTiffGray", ColourImage(20, 9), FT_TIF_GRAY},
                      AcceptCase{"BwAsTarga8", BwImage(20, 9), FT_TGA8_GRAY},
                      AcceptCase{"BwAsPxfGray", BwImage(20, 9), FT_PXF_GRAY}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown code reports success without a message, so the caller cannot tell it from a finished
// save.
TEST_F(SaveDispatch, CodeAbove16WritesNothing) {
    EXPECT_EQ(Save(ColourImage(4, 2), 17), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"src.pxf"}));
    EXPECT_TRUE(PixTest_Transcript().empty());
    ExpectBuffersReleased();
}

TEST_F(SaveDispatch, RawScanFileIsReserved) {
    // Known content is put there first, so that any write to the reserved file would be noticed.
    // The save then names it in different case, which must not get round the reservation.
    WriteBytes(path("image.pxf"), {1, 2, 3});
    EXPECT_EQ(Save(ColourImage(4, 2), FT_TIF_COLOR, "IMAGE.pxf"), -1);
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{InfoBoxLine(" Message ", "image.pxf reserved for program")});
    EXPECT_EQ(ReadBytes(path("image.pxf")), (Bytes{1, 2, 3}));
}

// Each working buffer that cannot be had names itself; nothing is written
// and what was allocated is released.
struct AllocCase {
    const char* name;
    // Zero in this field or the next means that no allocation of that kind fails.
    unsigned global_nth; // the nth global allocation fails (3 per tracked block)
    unsigned local_nth;
    int16_t code;
    int message;
    const char* text;
};

class SaveAllocFailure : public SaveDispatch, public ::testing::WithParamInterface<AllocCase> {};

TEST_P(SaveAllocFailure, ReportsTheBuffer) {
    const AllocCase& c = GetParam();
    // The sources are written and the transcript cleared before the failures are armed, so that
    // the count starts with the first allocation inside SaveAs.
    WriteSource("src.pxf", ColourImage(6, 4));
    WriteScan(MakeRawScan(6, 4));
    PixTest_ClearTranscript();
    PixTest_FailGlobalAlloc(c.global_nth);
    PixTest_FailLocalAlloc(c.local_nth);
    EXPECT_EQ(SaveAs(0, "src.pxf", "out.bin", c.code), -1);
    // Switched off before the checks, so that an armed failure cannot hit a later allocation.
    PixTest_FailGlobalAlloc(0);
    PixTest_FailLocalAlloc(0);
    EXPECT_EQ(PixTest_Transcript(), std::vector<std::string>{InfoBoxLine(" Message ", c.text)});
    EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
    ExpectBuffersReleased();
}

// A tracked block takes three global allocations: its record, the block itself, then its list
// node. The block of the kth buffer is therefore number 3 * (k - 1) + 2, which gives 2, 5, 8 and
// 11. The fourth buffer exists for true-colour TIFF and reports with the ScanBuf text. LocalBuf
// comes from the local heap, so it is the first local allocation that fails.
INSTANTIATE_TEST_SUITE_P(
    , SaveAllocFailure,
    ::testing::Values(
        AllocCase{"EncBuf", 2, 0, FT_TIF_COLOR, 266, "saveas: FAILED EncBuf ALLOC"},
        AllocCase{"ScanBuf", 5, 0, FT_TIF_COLOR, 268, "saveas: FAILED ScanBuf ALLOC"},
        AllocCase{"PalBuf", 8, 0, FT_TIF_COLOR, 270, "saveas: FAILED PalBuf ALLOC"},
        AllocCase{"LocalBuf", 0, 1, FT_TIF_COLOR, 272, "saveas: FAILED LocalBuf ALLOC"},
        AllocCase{"SecondStripBuffer", 11, 0, FT_TIF_TRUE, 268, "saveas: FAILED ScanBuf ALLOC"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a source that cannot be opened and one that opens but has an unusable descriptor. Both
// must fail without creating the output.
TEST_F(SaveDispatch, UnusableSourceFails) {
    EXPECT_EQ(SaveAs(0, "missing.pxf", "out.bin", FT_TIF_COLOR), -1);
    Bytes file = PxfFile(ColourImage(4, 2));
    file[64 + 58] = 0; // palette offset 0
    WriteBytes(path("bad.pxf"), file);
    EXPECT_EQ(SaveAs(0, "bad.pxf", "out.bin", FT_TIF_COLOR), -1);
    EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
    ExpectBuffersReleased();
}

TEST_F(SaveDispatch, TrueColourWithoutRawScanFails) {
    EXPECT_EQ(Save(ColourImage(4, 2), FT_TIF_TRUE), -1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"src.pxf"}));
}

// A save replaces an existing destination, found without regard to case.
TEST_F(SaveDispatch, ReplacesExistingDestination) {
    WriteBytes(path("out.tga"), {9, 9, 9});
    ASSERT_EQ(Save(ColourImage(4, 2), FT_TGAM8_COLOR, "OUT.TGA"), 1);
    // The file keeps the lower-case name it had, and no second one appears beside it.
    EXPECT_EQ(Files(), (std::vector<std::string>{"out.tga", "src.pxf"}));
    // An 18-byte Targa header, 256 palette entries of 3 bytes and 4 * 2 pixels of one byte make
    // 794 bytes.
    EXPECT_EQ(Output("out.tga").size(), 18u + 768 + 8);
}

// Saving a PXF file onto itself rewrites its palette block in place;
// everything else of the file stays, bytes behind the pixels included.
TEST_F(SaveDispatch, PxfOntoItselfKeepsTheFile) {
    Bytes file = PxfFile(ColourImage(5, 3));
    file.insert(file.end(), {0xEE, 0xEE});
    WriteBytes(path("pic.pxf"), file);
    // The destination is the same file spelled differently, with a directory prefix and in upper
    // case, so comparing the two names as plain strings would not reveal it.
    EXPECT_EQ(SaveAs(0, "pic.pxf", ".\\PIC.PXF", FT_PXF_COLOR), 1);
    EXPECT_EQ(ReadBytes(path("pic.pxf")), file);
    EXPECT_EQ(Files(), (std::vector<std::string>{"pic.pxf"}));
}

// A writer that cannot write its whole file fails the save and leaves the
// destination that was there, or no file where there was none, with no
// temporary file and no file open.
struct FailCase {
    const char* name;
    int16_t code;
    bool last_byte; // the limit cuts the file's last byte, else early
    bool existing;  // the destination exists before the save
};

class SaveWriteFailure : public SaveDispatch, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SaveWriteFailure, KeepsOldDestination) {
    const FailCase& c = GetParam();
    // Sixteen levels, because 16-colour PCX would refuse more and return 1 instead of reaching its
    // writer.
    const Image im = ColourImage(120, 70, 16);
    WriteSource("src.pxf", im);
    WriteScan(MakeRawScan(120, 70));
    // A complete save first measures how long this format's file is, so that the limit can be set
    // one byte short of it. The result is then removed to keep the later file lists exact.
    ASSERT_EQ(SaveAs(0, "src.pxf", "full.bin", c.code), 1);
    const auto full = std::filesystem::file_size(path("full.bin"));
    std::filesystem::remove(path("full.bin"));
    if (c.existing)
        WriteBytes(path("out.bin"), {1, 2, 3});
    // Taken just before the failing save, with the same files present, so that any difference
    // afterwards comes from that save.
    const std::vector<HFILE> before = NextHandles();

    int result = 0;
    {
        // The limit is confined to this block, so it covers the failing save and none of the
        // checks that follow.
        WriteLimit limit(c.last_byte ? full - 1 : 3000);
        result = SaveAs(0, "src.pxf", "out.bin", c.code);
    }
    EXPECT_EQ(result, -1);
    if (c.existing) {
        EXPECT_EQ(Output(), (Bytes{1, 2, 3}));
        EXPECT_EQ(Files(),
                  (std::vector<std::string>{"image.pxf", "out.bin", "scan.pxf", "src.pxf"}));
    } else {
        EXPECT_EQ(Files(), (std::vector<std::string>{"image.pxf", "scan.pxf", "src.pxf"}));
    }
    EXPECT_EQ(NextHandles(), before) << "every file of the save is closed";
    EXPECT_TRUE(PixTest_Transcript().empty()) << "the caller reports the failure";
    ExpectBuffersReleased();
}

std::vector<FailCase> AllWritersCut() {
    std::vector<FailCase> cases;
    // Indexed by format code, so the order must follow the codes from 0 to FT_LAST. A new format
    // needs its name added at the matching place.
    static const char* names[] = {"PxfColour", "PxfGray",    "Pcx",      "Pcx16",     "TiffColour",
                                  "TiffGray",  "TiffBw",     "TiffTrue", "EpsColour", "EpsGray",
                                  "EpsTrue",   "Targa8",     "TargaM8",  "Targa16",   "Targa16True",
                                  "Targa24",   "Targa24True"};
    for (int16_t code = 0; code <= FT_LAST; ++code) {
        // These three refuse a colour image and return 1 without writing, so their writers could
        // not be made to fail. Gray TIFF and gray EPS accept colour and stay in.
        if (code == FT_PXF_GRAY || code == FT_TIF_BW || code == FT_TGA8_GRAY)
            continue; // not for a colour image
        for (bool existing : {true, false}) {
            cases.push_back({names[code], code, false, existing});
            cases.push_back({names[code], code, true, existing});
        }
    }
    return cases;
}

// Each code yields four tests, such as PcxEarly, PcxLastByte, PcxEarlyNewFile and
// PcxLastByteNewFile; the suffixes keep the names unique.
INSTANTIATE_TEST_SUITE_P(, SaveWriteFailure, ::testing::ValuesIn(AllWritersCut()),
                         [](const auto& info) {
                             return std::string(info.param.name) +
                                    (info.param.last_byte ? "LastByte" : "Early") +
                                    (info.param.existing ? "" : "NewFile");
                         });

// Sizes that a writer's strips or buffers cannot take fail the save
// without a file; the largest size that fits is written.
struct SizeCase {
    const char* name;
    int16_t code;
    unsigned cls;
    unsigned w, h;
    int expected;
};

class SaveSizeLimit : public SaveDispatch, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SaveSizeLimit, RefusesWhatDoesNotFit) {
    const SizeCase& c = GetParam();
    // Any class other than black and white or gray gives a colour image. Gray and colour get 16
    // levels, few enough for the 16-colour PCX cases.
    Image im = c.cls == PXF_CLASS_BW     ? BwImage(c.w, c.h)
               : c.cls == PXF_CLASS_GRAY ? GrayImage(c.w, c.h, 16)
                                         : ColourImage(c.w, c.h, 16);
    // These formats read the raw scan, so it must exist at the same size or the save would fail
    // for the wrong reason. A case with another true-colour code has to be added here.
    const bool raw = c.code == FT_TIF_TRUE || c.code == FT_EPS_TRUE || c.code == FT_TGA24_TRUE;
    if (raw)
        WriteScan(MakeRawScan(c.w, c.h));
    EXPECT_EQ(Save(im, c.code), c.expected);
    EXPECT_EQ(std::filesystem::exists(path("out.bin")), c.expected == 1);
    // With a raw scan the directory already holds image.pxf, scan.pxf and src.pxf, otherwise just
    // src.pxf. A successful save adds one file.
    const size_t files = raw ? 3 : 1;
    EXPECT_EQ(Files().size(), files + (c.expected == 1 ? 1 : 0)) << "no temporary file";
}

// Most limits are pinned from both sides, with the last width that fits and the first that does
// not. At 4097 pixels a TIFF strip holds a single row, so 1024 rows need 1024 strips and one more
// row fails; at 8193 not even one row fits. True-colour TIFF agrees with that: 2730 pixels of 3
// bytes are 8190 bytes and pass, 2731 are 8193 and fail.
INSTANTIATE_TEST_SUITE_P(
    , SaveSizeLimit,
    ::testing::Values(SizeCase{"EpsColour1396", FT_EPS_COLOR, 0, 1396, 2, 1},
                      SizeCase{"EpsColour1397", FT_EPS_COLOR, 0, 1397, 2, -1},
                      SizeCase{"EpsGray4191", FT_EPS_GRAY, 1, 4191, 2, 1},
                      SizeCase{"EpsGray4192", FT_EPS_GRAY, 1, 4192, 2, -1},
                      SizeCase{"EpsTrue1002", FT_EPS_TRUE, 0, 1002, 2, 1},
                      SizeCase{"EpsTrue1003", FT_EPS_TRUE, 0, 1003, 2, -1},
                      SizeCase{"Pcx4192", FT_PCX_COLOR, 0, 4192, 2, 1},
                      SizeCase{"Pcx4193", FT_PCX_COLOR, 0, 4193, 2, -1},
                      SizeCase{"Pcx16Width4096", FT_PCX_VGA16, 1, 4096, 2, 1},
                      SizeCase{"Pcx16Width4097", FT_PCX_VGA16, 1, 4097, 2, -1},
                      SizeCase{"Tiff1024Strips", FT_TIF_COLOR, 0, 4097, 1024, 1},
                      SizeCase{"Tiff1025Strips", FT_TIF_COLOR, 0, 4097, 1025, -1},
                      SizeCase{"TiffZeroRowsPerStrip", FT_TIF_GRAY, 1, 8193, 1, -1},
                      SizeCase{"TiffBwZeroRowsPerStrip", FT_TIF_BW, 3, 8193, 1, -1},
                      SizeCase{"TiffBw1025Strips", FT_TIF_BW, 3, 4097, 1025, -1},
                      SizeCase{"TiffTrue2730", FT_TIF_TRUE, 0, 2730, 2, 1},
                      SizeCase{"TiffTrue2731", FT_TIF_TRUE, 0, 2731, 2, -1},
                      SizeCase{"Targa4096", FT_TGA8_GRAY, 1, 4096, 2, 1},
                      SizeCase{"Targa4097", FT_TGA8_GRAY, 1, 4097, 2, -1},
                      SizeCase{"TargaTrue5461", FT_TGA24_TRUE, 0, 5461, 2, 1},
                      SizeCase{"TargaTrue5462", FT_TGA24_TRUE, 0, 5462, 2, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDispatch, EmptyImageFails) {
    Bytes file = PxfFile(ColourImage(4, 2));
    file[64 + 16] = file[64 + 17] = 0; // height 0
    WriteBytes(path("src.pxf"), file);
    EXPECT_EQ(SaveAs(0, "src.pxf", "out.bin", FT_TGA24_COLOR), -1);
    // Built afresh so that the height is valid again and the width alone is zero. The two halves
    // also go through different writers.
    file = PxfFile(ColourImage(4, 2));
    file[64 + 14] = file[64 + 15] = 0; // width 0
    WriteBytes(path("src.pxf"), file);
    EXPECT_EQ(SaveAs(0, "src.pxf", "out.bin", FT_PCX_COLOR), -1);
    EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
}

// A source shorter than its descriptor says fails instead of writing
// whatever the buffers held.
TEST_F(SaveDispatch, ShortPixelDataFails) {
    Bytes file = PxfFile(ColourImage(30, 20, 16));
    // Dropping one byte truncates the last pixel row, the smallest shortage there can be, so a
    // writer has to check even its final read.
    file.resize(file.size() - 1);
    WriteBytes(path("src.pxf"), file);
    // One or two codes from each format family other than PXF, as each has its own writer. Sixteen
    // levels keep 16-colour PCX from refusing the image, which would return 1.
    for (int16_t code : {FT_PCX_COLOR, FT_PCX_VGA16, FT_TIF_COLOR, FT_EPS_COLOR, FT_TGA16_COLOR}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(SaveAs(0, "src.pxf", "out.bin", code), -1);
    }
    EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
}

} // namespace
