// The TIFF writers: the file layout byte by byte (blocks, strip tables and
// directory entries), the conversions of the gray and black-and-white
// files, and every file decoded by libtiff and by Pillow over a table of
// sizes at and just past the strip boundaries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/saveas.h"
#include "save_support.h"

namespace {

using namespace save_test;

// One 12-byte directory entry. The value is read as 32 bits even for a 16-bit type, so a match
// also needs the two upper bytes to be zero. The defaulted comparison lets whole directories be
// compared as vectors.
struct Entry {
    unsigned tag, type;
    uint32_t count, value;
    bool operator==(const Entry&) const = default;
};

// GoogleTest uses this to print entries when a comparison fails; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.tag << ", " << e.type << ", " << e.count << ", " << e.value << "}";
}

// The directory the header points to; it ends the file with a zero link.
std::vector<Entry> Directory(const Bytes& f) {
    std::vector<Entry> entries;
    const uint32_t off = Get32(f, 4);
    const unsigned n = Get16(f, off);
    for (unsigned i = 0; i < n; ++i) {
        const size_t e = off + 2 + 12 * i;
        entries.push_back({Get16(f, e), Get16(f, e + 2), Get32(f, e + 4), Get32(f, e + 8)});
    }
    // These are EXPECT checks because ASSERT returns without a value, which does not compile in a
    // function that has a result. In the 100 x 500 colour file the directory starts at 51636 and
    // takes 2 + 17 x 12 + 4 = 210 bytes, ending the file at 51846.
    EXPECT_EQ(Get32(f, off + 2 + 12 * n), 0u) << "no further directory";
    EXPECT_EQ(off + 2 + 12 * n + 4, f.size()) << "the directory ends the file";
    return entries;
}

Bytes Slice(const Bytes& f, size_t off, size_t n) {
    return Bytes(f.begin() + static_cast<long>(off), f.begin() + static_cast<long>(off + n));
}

enum Kind { kColour, kGray, kBw, kTrue };

// The entries of a file by the layout's table.
std::vector<Entry> ExpectedEntries(Kind kind, unsigned w, unsigned h, unsigned rows,
                                   uint32_t strips, uint32_t offsets, uint32_t counts) {
    // A true-colour file has three 16-bit sample sizes at offset 8, which move the later blocks by
    // 6 bytes. The creator block takes 20 bytes, so the resolutions start at 28 or 34, and their
    // 16 bytes end at 44 or 50.
    const uint32_t creator = kind == kTrue ? 14 : 8;
    const uint32_t res = kind == kTrue ? 34 : 28;
    // Tags ascend, as TIFF requires. A value of up to four bytes stands in the entry itself; a
    // longer one is replaced by its offset. So for a single strip callers pass the strip's own
    // offset and byte count, and for several the positions of the two tables.
    std::vector<Entry> e = {
        {254, 4, 1, 0},
        {256, 4, 1, w},
        {257, 4, 1, h},
        kind == kTrue ? Entry{258, 3, 3, 8} : Entry{258, 3, 1, kind == kBw ? 1u : 8u},
        {259, 3, 1, 1},
        {262, 3, 1,
         kind == kColour ? 3u
         : kind == kTrue ? 2u
                         : 1u},
        {273, 4, strips, offsets},
        {277, 3, 1, kind == kTrue ? 3u : 1u},
        {278, 4, 1, rows},
        {279, 4, strips, counts},
        {280, 3, 1, 0},
        {281, 3, 1, 255},
        {282, 5, 1, res},
        {283, 5, 1, res + 8},
        {296, 3, 1, 1},
        {305, 2, 11, creator},
    };
    if (kind == kColour)
        e.push_back({320, 3, 768, 44});
    return e;
}

// The blocks in front of the strips: header, bits per sample (true colour),
// creator text and resolutions.
void ExpectHead(const Bytes& f, Kind kind) {
    EXPECT_EQ(Slice(f, 0, 4), (Bytes{'I', 'I', 42, 0}));
    const size_t creator = kind == kTrue ? 14 : 8;
    if (kind == kTrue) {
        EXPECT_EQ(Slice(f, 8, 6), (Bytes{8, 0, 8, 0, 8, 0}));
    }
    Bytes text(20, 0);
    std::copy_n("Pixora 2.0", 10, text.begin());
    EXPECT_EQ(Slice(f, creator, 20), text);
    EXPECT_EQ(Slice(f, creator + 20, 16), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
}

class TiffLayout : public SaveTest {};

TEST_F(TiffLayout, Colour100x500InSevenStrips) {
    const Image im = ColourImage(100, 500);
    ASSERT_EQ(Save(im, FT_TIF_COLOR), 1);
    const Bytes f = Output();
    // The colour map's 1536 bytes from offset 44 put the first strip at 1580. With 8192 / 100 = 81
    // rows a strip, six strips hold 8100 bytes and the seventh the last 14 rows, 1400 bytes.
    const uint32_t tables = 1580 + 50000;
    ASSERT_EQ(f.size(), tables + 7 * 8 + 2 + 17 * 12 + 4);
    ExpectHead(f, kColour);
    // The TIFF map holds all reds, then all greens, then all blues, while the PXF palette holds
    // triplets, so the two sides are indexed differently.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(Get16(f, 44 + 2 * (256 * c + i)), im.palette[3 * i + c] * 1024u) << i;
    EXPECT_EQ(Get16(f, 44 + 2 * 255), 64512u) << "63 becomes 64512";
    EXPECT_EQ(Slice(f, 1580, 50000), im.pixels);
    for (unsigned s = 0; s < 7; ++s) {
        EXPECT_EQ(Get32(f, tables + 4 * s), 1580 + 8100 * s);
        EXPECT_EQ(Get32(f, tables + 28 + 4 * s), s < 6 ? 8100u : 1400u);
    }
    EXPECT_EQ(Get32(f, 4), tables + 56);
    EXPECT_EQ(Directory(f), ExpectedEntries(kColour, 100, 500, 81, 7, tables, tables + 28));
}

TEST_F(TiffLayout, OneStripHoldsOffsetAndCountInEntries) {
    const Image im = ColourImage(2, 2);
    ASSERT_EQ(Save(im, FT_TIF_COLOR), 1);
    const Bytes f = Output();
    EXPECT_EQ(Slice(f, 1580, 4), im.pixels);
    EXPECT_EQ(Get32(f, 1584), 1580u) << "the one-entry tables are written too";
    EXPECT_EQ(Get32(f, 1588), 4u);
    // A single offset and count fit in their entries, which therefore hold 1580 and 4, not the
    // table positions 1584 and 1588. Rows per strip stays at 8192 / 2 = 4096 although the image
    // has only 2 rows.
    EXPECT_EQ(Directory(f), ExpectedEntries(kColour, 2, 2, 4096, 1, 1580, 4));
}

TEST_F(TiffLayout, BlackAndWhiteRowsArePackedBits) {
    Image im = BwImage(10, 3);
    const Bytes row = {1, 0, 1, 1, 0, 0, 0, 1, 1, 1};
    std::copy(row.begin(), row.end(), im.pixels.begin() + 10);
    ASSERT_EQ(Save(im, FT_TIF_BW), 1);
    const Bytes f = Output();
    ExpectHead(f, kBw);
    // Ten pixels pack into (10 + 7) / 8 = 2 bytes, so row 1 starts at 44 + 2. The leftmost pixel
    // takes the highest bit: 10110001 is 0xB1, and the last two ones, followed by six zero bits,
    // give 0xC0.
    EXPECT_EQ(Slice(f, 46, 2), (Bytes{0xB1, 0xC0}));
    EXPECT_EQ(Directory(f), ExpectedEntries(kBw, 10, 3, 512, 1, 44, 6));
}

TEST_F(TiffLayout, GrayLevelsThroughTheGrayTable) {
    Image im = GrayImage(16, 1, 16);
    for (unsigned i = 0; i < 16; ++i)
        im.pixels[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(Save(im, FT_TIF_GRAY), 1);
    const Bytes f = Output();
    ExpectHead(f, kGray);
    Bytes want(16);
    for (unsigned i = 0; i < 16; ++i)
        want[i] = static_cast<uint8_t>(16 * i);
    EXPECT_EQ(Slice(f, 44, 16), want);
    EXPECT_EQ(Directory(f), ExpectedEntries(kGray, 16, 1, 512, 1, 44, 16));
}

TEST_F(TiffLayout, ColourAsGrayIsLuminance) {
    Image im = ColourImage(3, 1);
    im.palette[3 * 7] = 63;
    im.palette[3 * 7 + 1] = im.palette[3 * 7 + 2] = 0;
    im.palette[3 * 8] = im.palette[3 * 8 + 1] = im.palette[3 * 8 + 2] = 63;
    im.pixels = {7, 8, 0};
    ASSERT_EQ(Save(im, FT_TIF_GRAY), 1);
    // Pure red gives 30 x 4 x 63 / 100 = 75.6, cut to 75. White gives 252, and index 0 is black.
    EXPECT_EQ(Slice(Output(), 44, 3), (Bytes{75, 252, 0}));
}

// The true-colour file holds the last scan at the size of the rendered scan
// file, whatever image is shown.
TEST_F(TiffLayout, TrueColourHoldsTheLastScan) {
    const RawScan scan = MakeRawScan(20, 30);
    WriteScan(scan);
    ASSERT_EQ(Save(ColourImage(5, 5), FT_TIF_TRUE), 1);
    const Bytes f = Output();
    const uint32_t tables = 50 + 1800;
    ASSERT_EQ(f.size(), tables + 8 + 2 + 16 * 12 + 4);
    ExpectHead(f, kTrue);
    // The source file stores each row as three colour planes, so this match shows that the writer
    // interleaves them into triplets.
    EXPECT_EQ(Slice(f, 50, 1800), scan.rgb);
    // 8192 / 60 = 136 rows: one strip.
    EXPECT_EQ(Directory(f), ExpectedEntries(kTrue, 20, 30, 136, 1, 50, 1800));
}

TEST_F(TiffLayout, TrueColourStripsOfWholeRows) {
    const RawScan scan = MakeRawScan(800, 7);
    WriteScan(scan);
    ASSERT_EQ(Save(ColourImage(5, 5), FT_TIF_TRUE), 1);
    const Bytes f = Output();
    // A row takes 2400 bytes and 8192 / 2400 = 3, so 7 rows make strips of 3, 3 and 1. The three
    // offsets fill 12 bytes, and the last count, 2400, lies at 12 + 8 = 20.
    const uint32_t tables = 50 + 800 * 7 * 3;
    EXPECT_EQ(Get32(f, tables), 50u);
    EXPECT_EQ(Get32(f, tables + 4), 50u + 7200);
    EXPECT_EQ(Get32(f, tables + 8), 50u + 14400);
    EXPECT_EQ(Get32(f, tables + 12), 7200u);
    EXPECT_EQ(Get32(f, tables + 20), 2400u);
    EXPECT_EQ(Directory(f), ExpectedEntries(kTrue, 800, 7, 3, 3, tables, tables + 12));
}

// Every writer's files at strip boundaries, read back by both readers.
struct ReaderCase {
    const char* name;
    int16_t code;
    // Gives the rows of a full strip at width w, from which the test derives its heights. It is a
    // plain function pointer, so the lambdas passed for it must capture nothing.
    unsigned (*rows_per_strip)(unsigned w);
};

class TiffReaders : public SaveTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(TiffReaders, DecodeWhatThePxfFileMeans) {
    const ReaderCase& c = GetParam();
    std::vector<std::string> files;
    std::vector<Picture> want;
    for (unsigned w : kWidths) {
        for (unsigned h : BoundaryHeights(c.rows_per_strip(w))) {
            const std::string name = "t" + std::to_string(w) + "x" + std::to_string(h) + ".tif";
            if (c.code == FT_TIF_TRUE) {
                const RawScan scan = MakeRawScan(w, h);
                WriteScan(scan);
                ASSERT_EQ(Save(ColourImage(w, h), c.code, name), 1) << name;
                want.push_back(ExpectedTrue(c.code, scan));
            } else {
                const Image im = c.code == FT_TIF_BW     ? BwImage(w, h)
                                 : c.code == FT_TIF_GRAY ? GrayImage(w, h, 16)
                                                         : ColourImage(w, h);
                ASSERT_EQ(Save(im, c.code, name), 1) << name;
                want.push_back(Expected(c.code, im));
            }
            files.push_back(name);
        }
    }
    // Both readers write to decoded.bin, so they must run one after the other: each result is
    // parsed before the next run replaces the file.
    const std::vector<Picture> libtiff = ReadWithLibtiff(files);
    const std::vector<Picture> pillow = ReadWithPillow(files);
    for (size_t i = 0; i < files.size(); ++i) {
        ExpectSamePicture(libtiff[i], want[i], "libtiff " + files[i]);
        ExpectSamePicture(pillow[i], want[i], "Pillow " + files[i]);
    }
}

// The black-and-white case divides by the packed row length, not the width: 641 pixels take 81
// bytes, so a strip holds 1024 / 81 = 12 rows.
INSTANTIATE_TEST_SUITE_P(
    , TiffReaders,
    ::testing::Values(
        ReaderCase{"Colour", FT_TIF_COLOR, [](unsigned w) { return 8192 / w; }},
        ReaderCase{"Gray", FT_TIF_GRAY, [](unsigned w) { return 8192 / w; }},
        ReaderCase{"BlackAndWhite", FT_TIF_BW, [](unsigned w) { return 1024 / ((w + 7) / 8); }},
        ReaderCase{"TrueColour", FT_TIF_TRUE, [](unsigned w) { return 8192 / (3 * w); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The gray file of other classes: a gray image of many levels scaled to
// 256 levels, a colour image by luminance, black and white as 0 and 252.
TEST_F(TiffLayout, GrayOfEveryClassDecodes) {
    // Above 64 levels Save sets IsLongGray, and the expected gray is the component times 256 /
    // levels, cut to an integer. With 128 levels the factor is 2; with 100 levels, 99 x 2.56 =
    // 253.44 becomes 253.
    const std::vector<Image> images = {GrayImage(37, 9, 128), GrayImage(37, 9, 100),
                                       ColourImage(37, 9), BwImage(37, 9)};
    std::vector<std::string> files;
    for (size_t i = 0; i < images.size(); ++i) {
        files.push_back("g" + std::to_string(i) + ".tif");
        ASSERT_EQ(Save(images[i], FT_TIF_GRAY, files.back()), 1);
    }
    const std::vector<Picture> got = ReadWithLibtiff(files);
    for (size_t i = 0; i < images.size(); ++i)
        ExpectSamePicture(got[i], Expected(FT_TIF_GRAY, images[i]), files[i]);
}

} // namespace
