// Saving a PXF file under another name: the strip plan, the copied bytes,
// saving onto itself, and sources whose descriptor cannot be used.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "image/pxf.h"
#include "image/pxfs.h"
#include "pxf_layout.h"
#include "pxf_testing.h"

namespace {

using pxf_layout::Bytes;

// Tests pxf_plan_strips, which divides an image into strips, and pxf2pxf, which saves a PXF file
// with a new palette. A save to another file writes a fresh header, descriptor and palette before
// the pixels, and puts the source's size and levels into ScanState. A save onto the same file
// replaces the 768 palette bytes in place. The descriptor class comes from the global ImgDescTable
// and not from the source, so what that record holds before the call matters. Sources that are
// unusable or cut short must return 0.
struct StripCase {
    uint16_t width, height;
    int ok;
    uint32_t rows = 0, strip_bytes = 0, count = 0, last_bytes = 0;
};

class PxfStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(PxfStrips, RowsPerStripAndLastStrip) {
    const StripCase& c = GetParam();
    PXfStrips plan{};
    ASSERT_EQ(pxf_plan_strips(c.width, c.height, &plan), c.ok);
    // When planning is refused, the contents of the plan are not checked.
    if (c.ok == 0)
        return;
    EXPECT_EQ(plan.rows, c.rows);
    EXPECT_EQ(plan.strip_bytes, c.strip_bytes);
    EXPECT_EQ(plan.count, c.count);
    EXPECT_EQ(plan.last_bytes, c.last_bytes);
}

// A strip holds as many whole rows as fit in 16384 bytes: at width 3000 that is 5 rows or 15000
// bytes, so 12 rows make 3 strips and the last has 2 rows, 6000 bytes. When the rows divide
// evenly, as with 10, the last strip is a full one and not 0 bytes. Width 16385 would give no row
// per strip, and width 0 has nothing to divide by.
INSTANTIATE_TEST_SUITE_P(, PxfStrips,
                         ::testing::Values(StripCase{3000, 12, 1, 5, 15000, 3, 6000},
                                           StripCase{3000, 10, 1, 5, 15000, 2, 15000},
                                           StripCase{16384, 3, 1, 1, 16384, 3, 16384},
                                           StripCase{1, 65535, 1, 16384, 16384, 4, 16383},
                                           StripCase{16385, 1, 0}, StripCase{65535, 1, 0},
                                           StripCase{0, 5, 0}, StripCase{100, 0, 0}));

// A source file: header, a rendered descriptor, its own palette, the
// pixels and a few bytes behind them that are not part of the image.
struct Source {
    pxf_layout::Desc desc;
    Bytes pixels;
    Bytes file;
};

Source MakeSource(unsigned cls, unsigned w, unsigned h, unsigned levels) {
    using namespace pxf_layout;
    Source s{Rendered(cls, w, h, levels), Bytes(static_cast<size_t>(w) * h), {}};
    // The row number is added because 7 * 16384 is a multiple of 256: without it all rows of the
    // widest image would be the same, and a strip written twice or in the wrong place would go
    // unseen.
    for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = static_cast<uint8_t>(i * 7 + i / w);
    // The three bytes at the end must not turn up in a copy, but must survive a save onto the same
    // file.
    s.file = Concat(
        {FileHeader(), Descriptor(s.desc), RampPalette(256, 1), s.pixels, Bytes{0xEE, 0xEE, 0xEE}});
    return s;
}

Bytes NewPalette() {
    Bytes p(768);
    // Runs down from 63 to 0 and over again, to differ from the ramp in the source.
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(63 - i % 64);
    return p;
}

class PxfSave : public AppTest {
  protected:
    // Puts 11, 22 and 33 into ScanState, values no source here uses, so that a test can tell
    // whether a save has changed it. The base SetUp goes first, and after a fatal failure there
    // the state is not touched.
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        ScanStateRec s = GetState();
        s.width = 11;
        s.height = 22;
        s.levels = 33;
        SetState(s);
    }
    // Lends pxf2pxf two separate buffers of PXF_STRIP_SIZE bytes, which stay owned by the fixture.
    int Save(const char* src, const char* dst, const Bytes& palette) {
        return pxf2pxf(src, dst, strip_.data(), work_.data(), palette.data());
    }
    // The caller reads the source's header before the save.
    void ReadHeaderOf(const char* name) {
        const HFILE fh = _lopen(name, READ);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(fh, HFILE_ERROR);
        ASSERT_EQ(ReadPXfHdr(0, fh), 1);
        _lclose(fh);
    }
    void ExpectStateUntouched() {
        const ScanStateRec s = GetState();
        EXPECT_EQ(s.width, 11);
        EXPECT_EQ(s.height, 22);
        EXPECT_EQ(s.levels, 33);
    }

    // Round brackets give the vector its size; braces would make a list with one element.
    Bytes strip_ = Bytes(PXF_STRIP_SIZE);
    Bytes work_ = Bytes(PXF_STRIP_SIZE);
};

struct CopyCase {
    const char* name;
    unsigned width, height;
    uint16_t held_class; // the class in the record before the save
    unsigned source_class;
};

class PxfSaveCopy : public PxfSave, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(PxfSaveCopy, WritesNewHeaderPaletteAndPixels) {
    const CopyCase& c = GetParam();
    const Source src = MakeSource(c.source_class, c.width, c.height, 16);
    WriteBytes(path("src.pxf"), src.file);
    // Stands in for the header read that comes before a save. In HeldClassKept the record says 0
    // and the source 1, and the new file must say 0.
    ImgDescTable.image_class = c.held_class;

    ASSERT_EQ(Save("src.pxf", "dst.pxf", NewPalette()), 1);

    using namespace pxf_layout;
    // Size and levels come from the source, the class from the record, the palette from the
    // caller. The source's extra bytes are missing here, so the copy has to stop after width *
    // height pixels.
    const Bytes expected =
        Concat({FileHeader(), Descriptor(Rendered(c.held_class, c.width, c.height, 16)),
                NewPalette(), src.pixels});
    EXPECT_EQ(ReadBytes(path("dst.pxf")), expected);
    EXPECT_EQ(ReadBytes(path("src.pxf")), src.file) << "the source is not changed";
    const ScanStateRec s = GetState();
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.levels, 16);
    // The list is back to a single block, so the save has left none of its own in it.
    EXPECT_EQ(CList->count, 1);
}

// The sizes cover a short last strip, a full last strip, rows that fill a strip exactly, and an
// image smaller than one strip.
INSTANTIATE_TEST_SUITE_P(, PxfSaveCopy,
                         ::testing::Values(CopyCase{"Wide12Rows", 3000, 12, 1, 1},
                                           CopyCase{"Wide10Rows", 3000, 10, 1, 1},
                                           CopyCase{"OneRowStrips", 16384, 2, 0, 0},
                                           CopyCase{"HeldClassKept", 7, 3, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving onto the file itself rewrites its palette block and nothing else.
struct SameFileCase {
    const char* name;
    const char* source;
    const char* dest;
};

class PxfSaveSameFile : public PxfSave, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(PxfSaveSameFile, RewritesOnlyThePalette) {
    const SameFileCase& c = GetParam();
    // The directory has to exist for "sub/../pic.pxf" to resolve on file systems that walk through
    // each part.
    std::filesystem::create_directory(path("sub"));
    const Source src = MakeSource(1, 30, 4, 16);
    WriteBytes(path("pic.pxf"), src.file);
    ReadHeaderOf(c.source);

    ASSERT_EQ(Save(c.source, c.dest, NewPalette()), 1);

    Bytes expected = src.file;
    const Bytes pal = NewPalette();
    // The palette block runs from 192 to 959. Everything else, including the bytes after the
    // pixels, has to match the old file.
    std::copy(pal.begin(), pal.end(), expected.begin() + 192);
    EXPECT_EQ(ReadBytes(path("pic.pxf")), expected);
    // Looks for a second file because a name differing in case could otherwise create one next to
    // the original and leave the first check to fail without saying why. Directories are skipped,
    // as "sub" is there on purpose.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"pic.pxf"}) << "no second file";
}

INSTANTIATE_TEST_SUITE_P(
    , PxfSaveSameFile,
    ::testing::Values(SameFileCase{"NamesDifferInCase", "Pic.PXF", "pIC.pxf"},
                      SameFileCase{"CurrentDirectoryPrefix", "pic.pxf", ".\\PIC.PXF"},
                      SameFileCase{"ThroughParent", "pic.pxf", "sub/../pic.pxf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PxfSave, SameFileWithUnusableDescriptorIsRefused) {
    const Source src = MakeSource(1, 30, 4, 16);
    WriteBytes(path("pic.pxf"), src.file);
    ReadHeaderOf("pic.pxf");
    // The file on disk is still good, so the refusal must come from the record in memory. A
    // palette of 768 bytes at 900 would end at 1668, well past the start of the pixels at 960.
    ImgDescTable.pal_offset = 900; // the palette would land on the pixels

    EXPECT_EQ(Save("pic.pxf", "PIC.PXF", NewPalette()), 0);
    EXPECT_EQ(ReadBytes(path("pic.pxf")), src.file);
}

// Sources the copy must not size its work by.
struct BadSource {
    const char* name;
    size_t offset;           // descriptor field changed (file offset), or 0 for none
    // This decides whether a field is changed at all: 0 means none. The offset cannot tell, as
    // BadMagic really writes at offset 0.
    unsigned width_of_field; // 2 or 4
    uint32_t value;
    size_t cut; // file cut to this many bytes, or 0
    // False where the descriptor is good and the failure comes later, in the pixels; ScanState is
    // then not checked.
    bool state_untouched;
};

class PxfSaveRefused : public PxfSave, public ::testing::WithParamInterface<BadSource> {};

TEST_P(PxfSaveRefused, ReturnsFailure) {
    const BadSource& c = GetParam();
    Source src = MakeSource(1, 40, 3, 16);
    if (c.width_of_field != 0) {
        if (c.width_of_field == 2)
            pxf_layout::put16(src.file, c.offset, c.value);
        else
            pxf_layout::put32(src.file, c.offset, c.value);
    }
    // Cut after the field is changed, and before the file is written. A cut to 1060 bytes leaves
    // 100 of the 120 pixels.
    if (c.cut != 0)
        src.file.resize(c.cut);
    WriteBytes(path("src.pxf"), src.file);

    EXPECT_EQ(Save("src.pxf", "dst.pxf", NewPalette()), 0);
    if (c.state_untouched)
        ExpectStateUntouched();
    // Checked for each refusal, so a failure halfway through must also take its blocks off the
    // list.
    EXPECT_EQ(CList->count, 1);
}

// Offsets are counted from the start of the file, hence the 64 for the header in front of the
// descriptor. Most cases are one step or a little outside a limit: 16385 for the width, 300 levels
// against 256, a palette at 200 where 192 is required.
INSTANTIATE_TEST_SUITE_P(, PxfSaveRefused,
                         ::testing::Values(BadSource{"WiderThanStrip", 64 + 14, 2, 16385, 0, true},
                                           BadSource{"WidthZero", 64 + 14, 2, 0, 0, true},
                                           BadSource{"HeightZero", 64 + 16, 2, 0, 0, true},
                                           BadSource{"LevelsZero", 64 + 20, 2, 0, 0, true},
                                           BadSource{"LevelsAbovePalette", 64 + 20, 2, 300, 0,
                                                     true},
                                           BadSource{"UnknownClass", 64 + 4, 2, 2, 0, true},
                                           BadSource{"PaletteElsewhere", 64 + 58, 4, 200, 0, true},
                                           BadSource{"DataElsewhere", 64 + 54, 4, 1000, 0, true},
                                           BadSource{"BadMagic", 0, 2, 0x7870, 0, true},
                                           BadSource{"ShorterThanHeader", 0, 0, 0, 100, true},
                                           BadSource{"PixelsCutShort", 0, 0, 0, 960 + 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a palette the call must fail before it creates the destination. The last save has a good
// source and fails on the destination, and ScanState must still hold the old values, so it may be
// updated only once the destination is open.
TEST_F(PxfSave, MissingPaletteSourceOrDestination) {
    WriteBytes(path("src.pxf"), MakeSource(1, 4, 4, 16).file);
    EXPECT_EQ(pxf2pxf("src.pxf", "dst.pxf", strip_.data(), work_.data(), nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(path("dst.pxf")));
    EXPECT_EQ(Save("none.pxf", "dst.pxf", NewPalette()), 0);
    EXPECT_EQ(Save("src.pxf", "nodir/dst.pxf", NewPalette()), 0);
    ExpectStateUntouched();
}

} // namespace
