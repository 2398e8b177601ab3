// The TARGA writers: headers, colour map, pixel forms and row order byte by
// byte, and every file decoded by Pillow over a table of sizes at and just
// past the strip boundaries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/saveas.h"
#include "save_support.h"

namespace {

using namespace save_test;
using pxf_layout::put16;

// Builds the 18-byte header that the written files are compared with. Bytes not set here stay
// zero: no ID text, a colour map starting at entry 0, and an origin of (0, 0). A descriptor of 0
// means bottom row first; 32 sets the bit for top row first.
Bytes Header(unsigned map_type, unsigned type, unsigned map_len, unsigned map_bits, unsigned w,
             unsigned h, unsigned depth, unsigned descriptor) {
    Bytes b(18, 0);
    b[1] = static_cast<uint8_t>(map_type);
    b[2] = static_cast<uint8_t>(type);
    put16(b, 5, map_len);
    b[7] = static_cast<uint8_t>(map_bits);
    put16(b, 12, w);
    put16(b, 14, h);
    b[16] = static_cast<uint8_t>(depth);
    b[17] = static_cast<uint8_t>(descriptor);
    return b;
}

// The image's rows bottom row first, each pixel in the form of `pixel`.
template <typename Pixel> Bytes BottomUp(const Image& im, Pixel pixel) {
    Bytes b;
    // The test comes before the decrement, so y runs from h - 1 down to 0 and an image without
    // rows gives no bytes. With an unsigned y, a y >= 0 test would never end.
    for (unsigned y = im.h; y-- > 0;)
        for (unsigned x = 0; x < im.w; ++x)
            pixel(b, im.at(x, y));
    return b;
}

class TargaFile : public SaveTest {};

TEST_F(TargaFile, ColourMapped100x50) {
    const Image im = ColourImage(100, 50);
    ASSERT_EQ(Save(im, FT_TGAM8_COLOR), 1);
    const Bytes f = Output();
    ASSERT_EQ(f.size(), 18u + 768 + 5000);
    // Map entries are stored blue, green, red, and the 0..63 components are scaled by 4, so white
    // is 252 and not 255.
    Bytes map;
    for (int i = 0; i < 256; ++i)
        for (int c : {2, 1, 0})
            map.push_back(static_cast<uint8_t>(im.palette[3 * i + c] * 4));
    const Bytes rows = BottomUp(im, [](Bytes& b, uint8_t v) { b.push_back(v); });
    EXPECT_EQ(f, pxf_layout::Concat({Header(1, 1, 256, 24, 100, 50, 8, 0), map, rows}));
    EXPECT_EQ(Bytes(f.begin() + 786, f.begin() + 886),
              Bytes(im.pixels.end() - 100, im.pixels.end()))
        << "the first row in the file is the image's bottom row";
}

// With 100 pixels a row, strips hold 40 rows: heights below one strip, of
// exactly one, of one and a part, and of exactly two; and a height whose
// rows the source is read for in several blocks, from the end up.
class TargaRowOrder : public SaveTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(TargaRowOrder, AllRowsBottomUp) {
    const Image im = GrayImage(100, GetParam(), 16);
    ASSERT_EQ(Save(im, FT_TGA8_GRAY), 1);
    // With 16 levels the palette step is 64 / 16 = 4, and the luminance is 4 times the component,
    // so index v is written as v x 16. The highest, 15, becomes 240 and still fits in a byte.
    const Bytes rows = BottomUp(im, [](Bytes& b, uint8_t v) { b.push_back(v * 16); });
    EXPECT_EQ(Output(), pxf_layout::Concat({Header(0, 3, 0, 0, 100, GetParam(), 8, 0), rows}));
}

INSTANTIATE_TEST_SUITE_P(, TargaRowOrder, ::testing::Values(30u, 40u, 50u, 80u, 1500u));

TEST_F(TargaFile, PaletteColourAs16And24Bits) {
    Image im = ColourImage(2, 1);
    // Three different components make swapped channels show. At 16 bits they halve to 31, 0 and
    // 16, packed as 31 << 10 | 0 << 5 | 16 = 0x7C10 and stored low byte first; at 24 bits they are
    // multiplied by 4 and stored blue first.
    im.palette[3 * 9] = 63;
    im.palette[3 * 9 + 1] = 0;
    im.palette[3 * 9 + 2] = 32;
    im.pixels = {9, 255};
    ASSERT_EQ(Save(im, FT_TGA16_COLOR), 1);
    EXPECT_EQ(Output(),
              pxf_layout::Concat({Header(0, 2, 0, 0, 2, 1, 16, 0), {0x10, 0x7C, 0xFF, 0x7F}}));
    ASSERT_EQ(Save(im, FT_TGA24_COLOR), 1);
    EXPECT_EQ(Output(), pxf_layout::Concat({Header(0, 2, 0, 0, 2, 1, 24, 0),
                                            {0x80, 0x00, 0xFC, 0xFC, 0xFC, 0xFC}}));
}

// The raw scan is written top row first, its size that of the rendered scan
// file whatever image is shown.
TEST_F(TargaFile, TrueColourFromTheLastScan) {
    RawScan scan = MakeRawScan(3, 2);
    scan.rgb[0] = 255;
    scan.rgb[1] = 128;
    scan.rgb[2] = 0;
    WriteScan(scan);
    // The shown image is 7 x 7 and the scan 3 x 2, so taking the size from the wrong source fails
    // the length check below.
    ASSERT_EQ(Save(ColourImage(7, 7), FT_TGA16_TRUE), 1);
    Bytes f = Output();
    ASSERT_EQ(f.size(), 18u + 2 * 6);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 18), Header(0, 2, 0, 0, 3, 2, 16, 32));
    // The first pixel, (255, 128, 0), keeps the top 5 bits of each component: 31 << 10 | 16 << 5 |
    // 0 = 0x7E00.
    EXPECT_EQ(Get16(f, 18), 0x7E00u);

    ASSERT_EQ(Save(ColourImage(7, 7), FT_TGA24_TRUE), 1);
    f = Output();
    Bytes bgr;
    for (size_t k = 0; k < scan.rgb.size(); k += 3)
        bgr.insert(bgr.end(), {scan.rgb[k + 2], scan.rgb[k + 1], scan.rgb[k]});
    EXPECT_EQ(f, pxf_layout::Concat({Header(0, 2, 0, 0, 3, 2, 24, 32), bgr}));
    EXPECT_EQ(Bytes(f.begin() + 18, f.begin() + 21), (Bytes{0x00, 0x80, 0xFF}));
}

struct TargaCase {
    const char* name;
    int16_t code;
};

class TargaReaders : public SaveTest, public ::testing::WithParamInterface<TargaCase> {};

TEST_P(TargaReaders, DecodeWhatThePxfFileMeans) {
    const TargaCase& c = GetParam();
    const bool raw = c.code == FT_TGA16_TRUE || c.code == FT_TGA24_TRUE;
    std::vector<std::string> files;
    std::vector<Picture> want;
    for (unsigned w : kWidths) {
        // A full strip is 16384 bytes of triplets for a raw scan and 4096 pixels otherwise. At
        // width 800 that is 6 or 5 rows, so even the widest files fill one strip and, at the
        // second height, begin another.
        for (unsigned h : BoundaryHeights(raw ? 16384 / (3 * w) : 4096 / w)) {
            const std::string name = "a" + std::to_string(w) + "x" + std::to_string(h) + ".tga";
            if (raw) {
                const RawScan scan = MakeRawScan(w, h);
                WriteScan(scan);
                ASSERT_EQ(Save(ColourImage(w, h), c.code, name), 1) << name;
                want.push_back(ExpectedTrue(c.code, scan));
            } else {
                const Image im = c.code == FT_TGA8_GRAY ? GrayImage(w, h, 64) : ColourImage(w, h);
                ASSERT_EQ(Save(im, c.code, name), 1) << name;
                want.push_back(Expected(c.code, im));
            }
            // A name for each size keeps all outputs for a single Pillow run, while the source
            // files are overwritten on every pass. files and want grow together, so index i pairs
            // them.
            files.push_back(name);
        }
    }
    // One picture comes back per file even when Pillow is missing, so got[i] stays in range. For
    // the 16-bit formats the comparison drops the low 3 bits of what Pillow reads.
    const std::vector<Picture> got = ReadWithPillow(files);
    for (size_t i = 0; i < files.size(); ++i)
        ExpectSamePicture(got[i], want[i], "Pillow " + files[i]);
}

INSTANTIATE_TEST_SUITE_P(, TargaReaders,
                         ::testing::Values(TargaCase{"Gray8", FT_TGA8_GRAY},
                                           TargaCase{"Mapped8", FT_TGAM8_COLOR},
                                           TargaCase{"Colour16", FT_TGA16_COLOR},
                                           TargaCase{"TrueColour16", FT_TGA16_TRUE},
                                           TargaCase{"Colour24", FT_TGA24_COLOR},
                                           TargaCase{"TrueColour24", FT_TGA24_TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
