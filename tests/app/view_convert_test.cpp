// The view window's pixel conversions on their own: the gray palette
// tinted for a 64-level display, the three bit planes of a 16-colour
// strip, palette indices to 8-bit triplets, and the file read that fills
// the rows of an 8-bit strip.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "render/edit_img.h"
#include "render/lin2plan.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Ramp(unsigned n) {
    Bytes p(768);
    for (unsigned i = 0; i < 256; ++i)
        p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<uint8_t>(i < n ? i : 63);
    return p;
}

Bytes Entry(const Bytes& p, int i) {
    return Bytes(p.begin() + 3 * i, p.begin() + 3 * i + 3);
}

int Beeps() {
    int n = 0;
    for (const std::string& line : PixTest_Transcript())
        n += line == "beep type=0";
    return n;
}

using Gray2DispPalTest = AppTest;

TEST_F(Gray2DispPalTest, TwoHundredFiftySixLevelsTintedWithoutABeep) {
    Bytes p = Ramp(256);
    Gray2DispPal(p.data(), 256);
    EXPECT_EQ(Entry(p, 0), (Bytes{0, 0, 0}));
    EXPECT_EQ(Entry(p, 1), (Bytes{1, 0, 0}));
    EXPECT_EQ(Entry(p, 2), (Bytes{0, 0, 1}));
    EXPECT_EQ(Entry(p, 3), (Bytes{1, 0, 1}));
    EXPECT_EQ(Entry(p, 4), (Bytes{1, 1, 1}));
    EXPECT_EQ(Entry(p, 254), (Bytes{63, 63, 63}));
    EXPECT_EQ(Entry(p, 255), (Bytes{63, 63, 63}));
    EXPECT_EQ(Beeps(), 0);
}

// 128 levels: entry i becomes level i / 2, the odd ones with the half-way
// tint (0, 1, 0) crosswise: blue one higher.
TEST_F(Gray2DispPalTest, OneHundredTwentyEightLevels) {
    Bytes p = Ramp(128);
    Gray2DispPal(p.data(), 128);
    EXPECT_EQ(Entry(p, 10), (Bytes{5, 5, 5}));
    EXPECT_EQ(Entry(p, 11), (Bytes{5, 5, 6}));
    EXPECT_EQ(Entry(p, 127), (Bytes{63, 63, 63}));
    // Entries past the level count are left as they were.
    EXPECT_EQ(Entry(p, 128), (Bytes{63, 63, 63}));
    EXPECT_EQ(Entry(p, 200), (Bytes{63, 63, 63}));
}

// A level above 63 beeps for its entry and for every later one.
TEST_F(Gray2DispPalTest, LevelAboveTheDisplayBeepsFromThereOn) {
    Bytes p = Ramp(128);
    p[3 * 5] = 255;
    Gray2DispPal(p.data(), 128);
    EXPECT_EQ(Entry(p, 5), (Bytes{127, 127, 127}));
    EXPECT_EQ(Beeps(), 128 - 5);
}

// A level count beyond the palette converts the 256 entries and nothing
// after them.
TEST_F(Gray2DispPalTest, LevelCountBeyondThePaletteStaysInside) {
    Bytes p = Ramp(256);
    p.resize(768 + 16, 0xEE);
    Gray2DispPal(p.data(), 1000);
    EXPECT_EQ(Entry(p, 255), (Bytes{17, 16, 16})); // 255 x 64 / 1000 = 16.32
    EXPECT_EQ(Bytes(p.begin() + 768, p.end()), Bytes(16, 0xEE));
}

// Three lines of planes for two lines of 3 pixels, 16 pixels a row: row 0
// takes its pixels past the line end from line 1 and on.
TEST(Lin2PlanTest, BytesTo3PlaneSplitsBitsPlaneByPlane) {
    Bytes src(19, 0);
    const uint8_t pixels[] = {7, 1, 2, 4, 0, 5};
    std::memcpy(src.data(), pixels, sizeof pixels);
    Bytes dest(12, 0xEE);
    BytesTo3Plane(dest.data(), src.data(), 3, 2, 2);
    EXPECT_EQ(dest, (Bytes{0xC4, 0x00, 0x20, 0x00,    // bit 0 (blue), lines 0 and 1
                           0xA0, 0x00, 0x00, 0x00,    // bit 1 (green)
                           0x94, 0x00, 0xA0, 0x00})); // bit 2 (red)
}

TEST(Lin2PlanTest, LinearToPlanarFirstPixelInTheTopBit) {
    const uint8_t src[16] = {1, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 3, 2, 2, 2, 2};
    uint8_t dest[2] = {};
    LinearToPlanar(dest, src, 0, 2, 0);
    EXPECT_EQ(dest[0], 0x81);
    EXPECT_EQ(dest[1], 0xF0);
    LinearToPlanar(dest, src, 0, 2, 1);
    EXPECT_EQ(dest[0], 0x00);
    EXPECT_EQ(dest[1], 0xFF);
}

TEST(Lin2PlanTest, FmtTo24ScalesThePaletteEntries) {
    Bytes pal(768, 0);
    const uint8_t e1[] = {63, 0, 17}, e200[] = {1, 2, 3};
    std::memcpy(&pal[3], e1, 3);
    std::memcpy(&pal[600], e200, 3);
    const uint8_t src[] = {1, 200, 0};
    Bytes dest(9, 0xEE);
    fmt_to24(src, dest.data(), pal.data(), 3);
    EXPECT_EQ(dest, (Bytes{252, 0, 68, 4, 8, 12, 0, 0, 0}));
}

struct PrepCase {
    const char* name;
    unsigned file_bytes;
    uint32_t read_count;
    uint16_t row_len, stride, rows;
    int16_t pad;
    UINT got;
    Bytes dest; // what lands in the destination
};

class PrepBlitTest : public TestDir, public ::testing::WithParamInterface<PrepCase> {};

// The file holds 1, 2, 3, ...; the source buffer held 0xAA before.
TEST_P(PrepBlitTest, CopiesRowsOfTheRead) {
    const PrepCase& c = GetParam();
    Bytes file(c.file_bytes);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i + 1);
    WriteBytes(path("strip.pxf"), file);
    const HFILE fh = _lopen("strip.pxf", READ);
    ASSERT_NE(fh, HFILE_ERROR);
    Bytes src(64, 0xAA);
    Bytes dest(c.dest.size() + 4, 0xEE);
    EXPECT_EQ(
        prep_blit(fh, src.data(), dest.data(), c.read_count, c.row_len, c.stride, c.rows, c.pad),
        c.got);
    _lclose(fh);
    Bytes want = c.dest;
    want.insert(want.end(), 4, 0xEE);
    EXPECT_EQ(dest, want);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, PrepBlitTest,
    ::testing::Values(PrepCase{"RowsOfTheStride", 20, 10, 3, 5, 2, 0, 10, {1, 2, 3, 6, 7, 8}},
                      PrepCase{
                          "PadByteAfterEachRow", 20, 10, 3, 5, 2, 1, 10, {1, 2, 3, 0, 6, 7, 8, 0}},
                      PrepCase{"ShortReadIsZero", 7, 10, 3, 5, 2, 0, 7, {1, 2, 3, 6, 7, 0}},
                      PrepCase{"NothingReadIsZero", 0, 10, 2, 5, 2, 1, 0, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
