// The PCX writers: headers, run-length encoded lines and the palette block
// byte by byte, the bit planes of the 16-colour file with their padding,
// and every file decoded by Pillow (8-bit) or netpbm's pcxtoppm (16-colour)
// over a table of sizes at and just past the strip boundaries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/saveas.h"
#include "save_support.h"

namespace {

using namespace save_test;
using pxf_layout::put16;

Bytes Header(unsigned bits, unsigned planes, unsigned w, unsigned h, unsigned bytes_per_line,
             const Bytes& pal48) {
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<uint8_t>(bits);
    put16(b, 8, w - 1);
    put16(b, 10, h - 1);
    put16(b, 12, 640);
    put16(b, 14, 480);
    std::copy(pal48.begin(), pal48.end(), b.begin() + 16);
    b[65] = static_cast<uint8_t>(planes);
    put16(b, 66, bytes_per_line);
    put16(b, 68, 1);
    return b;
}

Bytes PaletteBlock(const Image& im) {
    Bytes b = {12};
    for (uint8_t v : im.palette)
        b.push_back(static_cast<uint8_t>(v * 4));
    return b;
}

// 16 palette entries from the first one, scaled.
Bytes Pal48(const Image& im, unsigned first) {
    Bytes b;
    for (unsigned i = 3 * first; i < 3 * first + 48; ++i)
        b.push_back(static_cast<uint8_t>(im.palette[i] * 4));
    return b;
}

class PcxFile : public SaveTest {};

TEST_F(PcxFile, EightBitLinesAndPalette) {
    Image im = ColourImage(3, 2);
    im.pixels = {5, 5, 200, 0xC5, 1, 1};
    ASSERT_EQ(Save(im, FT_PCX_COLOR), 1);
    const Bytes lines = {0xC2, 5, 0xC1, 200, 0xC1, 0xC5, 0xC2, 1};
    EXPECT_EQ(Output(),
              pxf_layout::Concat({Header(8, 1, 3, 2, 3, Bytes(48)), lines, PaletteBlock(im)}));
}

TEST_F(PcxFile, OddWidthKeepsItsBytesPerLine) {
    const Image im = ColourImage(641, 26);
    ASSERT_EQ(Save(im, FT_PCX_COLOR), 1);
    const Bytes f = Output();
    EXPECT_EQ(Get16(f, 66), 641u);
    EXPECT_EQ(Get16(f, 8), 640u);
    EXPECT_EQ(Get16(f, 10), 25u);
    EXPECT_EQ(Bytes(f.end() - 769, f.end()), PaletteBlock(im));
}

// A 10-pixel row of a 16-colour file has 2 bytes per plane: colour index 1
// stores 0, so the first 10 bits of every plane are 0 and the padding bits,
// read from the zero-filled work buffer as 0 - 1, are 1. Gray pixels are
// stored as they are, padding 0.
TEST_F(PcxFile, SixteenColourPlanesAndPadding) {
    Image colour = ColourImage(10, 1, 16);
    colour.pixels.assign(10, 1);
    ASSERT_EQ(Save(colour, FT_PCX_VGA16), 1);
    Bytes planes;
    for (int k = 0; k < 4; ++k)
        planes.insert(planes.end(), {0x00, 0x3F});
    EXPECT_EQ(Output(), pxf_layout::Concat({Header(1, 4, 10, 1, 2, Pal48(colour, 1)), planes}));

    Image gray = GrayImage(10, 1, 16);
    gray.pixels = {1, 2, 4, 8, 15, 0, 0, 0, 3, 3};
    ASSERT_EQ(Save(gray, FT_PCX_VGA16), 1);
    // Plane k holds bit k of each pixel, the first pixel in bit 7.
    const Bytes want = {0x88, 0xC1, 0xC0, 0x48, 0xC1, 0xC0, 0x28, 0x00, 0x18, 0x00};
    EXPECT_EQ(Output(), pxf_layout::Concat({Header(1, 4, 10, 1, 2, Pal48(gray, 0)), want}));
}

TEST_F(PcxFile, ColourPixelZeroBecomes15) {
    Image im = ColourImage(8, 1, 16);
    im.pixels = {0, 16, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(Save(im, FT_PCX_VGA16), 1);
    const Bytes f = Output();
    // Pixels 0 and 16 both store 15: bits 7 and 6 set in every plane; the
    // padding byte is all ones.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Bytes(f.begin() + 128 + 4 * k, f.begin() + 132 + 4 * k),
                  (Bytes{0xC1, 0xC0, 0xC1, 0xFF}))
            << "plane " << k;
}

TEST_F(PcxFile, OnePixelWideSixteenColour) {
    Image im = GrayImage(1, 3, 16);
    im.pixels = {15, 0, 9};
    ASSERT_EQ(Save(im, FT_PCX_VGA16), 1);
    const Bytes f = Output();
    EXPECT_EQ(Get16(f, 66), 2u) << "one plane byte raised to two";
    const Bytes rows = {0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,  // 15
                        0xC2, 0x00, 0xC2, 0x00, 0xC2, 0x00, 0xC2, 0x00,  // 0
                        0x80, 0x00, 0xC2, 0x00, 0xC2, 0x00, 0x80, 0x00}; // 9
    EXPECT_EQ(Bytes(f.begin() + 128, f.end()), rows);
}

struct PcxCase {
    const char* name;
    int16_t code;
    Image (*image)(unsigned w, unsigned h);
};

class PcxReaders : public SaveTest, public ::testing::WithParamInterface<PcxCase> {};

TEST_P(PcxReaders, DecodeWhatThePxfFileMeans) {
    const PcxCase& c = GetParam();
    const unsigned strip = c.code == FT_PCX_COLOR ? 16384 : 8192;
    std::vector<std::string> files;
    std::vector<Picture> want;
    for (unsigned w : kWidths) {
        for (unsigned h : BoundaryHeights(strip / w)) {
            const std::string name = "p" + std::to_string(w) + "x" + std::to_string(h) + ".pcx";
            const Image im = c.image(w, h);
            ASSERT_EQ(Save(im, c.code, name), 1) << name;
            files.push_back(name);
            want.push_back(Expected(c.code, im));
        }
    }
    if (c.code == FT_PCX_COLOR) {
        const std::vector<Picture> got = ReadWithPillow(files);
        for (size_t i = 0; i < files.size(); ++i)
            ExpectSamePicture(got[i], want[i], "Pillow " + files[i]);
    } else {
        for (size_t i = 0; i < files.size(); ++i)
            ExpectSamePicture(ReadWithPcxtoppm(files[i]), want[i], "pcxtoppm " + files[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , PcxReaders,
    ::testing::Values(
        PcxCase{"Colour", FT_PCX_COLOR, [](unsigned w, unsigned h) { return ColourImage(w, h); }},
        PcxCase{"Gray64", FT_PCX_COLOR, [](unsigned w, unsigned h) { return GrayImage(w, h, 64); }},
        PcxCase{"Colour16", FT_PCX_VGA16,
                [](unsigned w, unsigned h) { return ColourImage(w, h, 16); }},
        PcxCase{"Gray16", FT_PCX_VGA16, [](unsigned w, unsigned h) { return GrayImage(w, h, 16); }},
        PcxCase{"BlackAndWhite16", FT_PCX_VGA16,
                [](unsigned w, unsigned h) { return BwImage(w, h); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
