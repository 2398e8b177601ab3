// GDI: raster operations on whole indices, the selection outline, blits
// with clipping and stretching, bitmap layouts, brushes, shapes, lines,
// colours and text.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display_support.h"
#include "pixplat/gdi.h"
#include "pixplat/testing.h"
#include "testdir.h"

namespace {

// Selects the display through the virtual adapter(), so a derived fixture changes adapter by
// overriding that one method. The call sits in SetUp because a virtual call from a constructor
// would not reach the override.
class GdiTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        use_display(adapter());
    }
    virtual const char* adapter() const { return "vga256"; }
};

// Fills a screen rectangle with indices from a function of the position.
void paint_screen(HDC screen, int x, int y, int w, int h,
                  const std::function<uint8_t(int, int)>& f) {
    // Row after row, w bytes each. f receives screen positions, not offsets within the rectangle,
    // so neighbouring areas painted with the same f join up.
    std::vector<uint8_t> v(size_t(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            v[size_t(j) * w + i] = f(x + i, y + j);
    BitmapDC src(indexed_bitmap(w, h, v));
    // ASSERT_TRUE leaves this helper but not the test that called it, so after a failed paint the
    // caller still runs on.
    ASSERT_TRUE(BitBlt(screen, x, y, w, h, src, 0, 0, SRCCOPY));
}

// ---- Raster operations --------------------------------------------------

struct Rop2Case {
    int mode;
    const char* name;
    // The expected index from the destination d and the pen p. The operators work on int, and the
    // uint8_t return type cuts the result back to eight bits: ~(1 | 0) is -2 and becomes 254.
    uint8_t (*result)(uint8_t d, uint8_t p);
};

// The sixteen functions that two bits can have, so with every destination index in the test below
// no mode goes unchecked.
const Rop2Case kRop2Cases[] = {
    {R2_BLACK, "BLACK", [](uint8_t, uint8_t) -> uint8_t { return 0; }},
    {R2_NOTMERGEPEN, "NOTMERGEPEN", [](uint8_t d, uint8_t p) -> uint8_t { return ~(d | p); }},
    {R2_MASKNOTPEN, "MASKNOTPEN", [](uint8_t d, uint8_t p) -> uint8_t { return d & ~p; }},
    {R2_NOTCOPYPEN, "NOTCOPYPEN", [](uint8_t, uint8_t p) -> uint8_t { return ~p; }},
    {R2_MASKPENNOT, "MASKPENNOT", [](uint8_t d, uint8_t p) -> uint8_t { return p & ~d; }},
    {R2_NOT, "NOT", [](uint8_t d, uint8_t) -> uint8_t { return ~d; }},
    {R2_XORPEN, "XORPEN", [](uint8_t d, uint8_t p) -> uint8_t { return d ^ p; }},
    {R2_NOTMASKPEN, "NOTMASKPEN", [](uint8_t d, uint8_t p) -> uint8_t { return ~(d & p); }},
    {R2_MASKPEN, "MASKPEN", [](uint8_t d, uint8_t p) -> uint8_t { return d & p; }},
    {R2_NOTXORPEN, "NOTXORPEN", [](uint8_t d, uint8_t p) -> uint8_t { return ~(d ^ p); }},
    {R2_NOP, "NOP", [](uint8_t d, uint8_t) -> uint8_t { return d; }},
    {R2_MERGENOTPEN, "MERGENOTPEN", [](uint8_t d, uint8_t p) -> uint8_t { return d | ~p; }},
    {R2_COPYPEN, "COPYPEN", [](uint8_t, uint8_t p) -> uint8_t { return p; }},
    {R2_MERGEPENNOT, "MERGEPENNOT", [](uint8_t d, uint8_t p) -> uint8_t { return p | ~d; }},
    {R2_MERGEPEN, "MERGEPEN", [](uint8_t d, uint8_t p) -> uint8_t { return d | p; }},
    {R2_WHITE, "WHITE", [](uint8_t, uint8_t) -> uint8_t { return 255; }},
};

// Every mode on every destination index with pens of three static colours.
TEST_F(GdiTest, Rop2EveryModeOnEveryIndex) {
    // Pixel i holds index i, so after a line over the whole row, got[d] is the mode's result on
    // destination d.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = uint8_t(i);
    struct PenColour {
        COLORREF colour;
        uint8_t index;
    };
    // Pens 0 and 255 have all bits equal. Red, 249, mixes set and clear bits, which shows that the
    // mode works bit by bit: MASKPEN on 15 gives 15 & 249 = 9.
    for (PenColour pen : {PenColour{RGB(0, 0, 0), 0}, PenColour{RGB(255, 255, 255), 255},
                          PenColour{RGB(255, 0, 0), 249}}) {
        HPEN hpen = CreatePen(PS_SOLID, 1, pen.colour);
        for (const Rop2Case& c : kRop2Cases) {
            // A new bitmap for each mode, because the line overwrites the row that serves as
            // destination.
            BitmapDC dc(indexed_bitmap(256, 1, all));
            HGDIOBJ old = SelectObject(dc, hpen);
            // SetROP2 returns the mode it replaces, which also shows that a new context starts in
            // R2_COPYPEN.
            EXPECT_EQ(SetROP2(dc, c.mode), R2_COPYPEN);
            EXPECT_EQ(GetROP2(dc), c.mode);
            MoveTo(dc, 0, 0);
            // LineTo leaves out its end point, so a line to 256 inks columns 0 to 255.
            LineTo(dc, 256, 0);
            std::vector<uint8_t> got = read_indices(dc, 0, 0, 256, 1);
            for (int d = 0; d < 256; ++d)
                ASSERT_EQ(got[d], c.result(uint8_t(d), pen.index))
                    << c.name << " on " << d << " with pen " << int(pen.index);
            // The pen has to be out of the context before DeleteObject below, which refuses an
            // object that is still selected.
            SelectObject(dc, old);
        }
        EXPECT_TRUE(DeleteObject(hpen));
    }
}

struct Rop3Case {
    DWORD rop;
    const char* name;
    // The arguments are source, destination, pattern. The two-operand table above begins with the
    // destination instead.
    uint8_t (*result)(uint8_t s, uint8_t d, uint8_t p);
};

// Rows that ignore the source are still called with one in the loop below. Working without a
// source is checked separately after it.
const Rop3Case kRop3Cases[] = {
    {SRCCOPY, "SRCCOPY", [](uint8_t s, uint8_t, uint8_t) -> uint8_t { return s; }},
    {SRCPAINT, "SRCPAINT", [](uint8_t s, uint8_t d, uint8_t) -> uint8_t { return s | d; }},
    {SRCAND, "SRCAND", [](uint8_t s, uint8_t d, uint8_t) -> uint8_t { return s & d; }},
    {SRCINVERT, "SRCINVERT", [](uint8_t s, uint8_t d, uint8_t) -> uint8_t { return s ^ d; }},
    {NOTSRCCOPY, "NOTSRCCOPY", [](uint8_t s, uint8_t, uint8_t) -> uint8_t { return ~s; }},
    {DSTINVERT, "DSTINVERT", [](uint8_t, uint8_t d, uint8_t) -> uint8_t { return ~d; }},
    {PATCOPY, "PATCOPY", [](uint8_t, uint8_t, uint8_t p) -> uint8_t { return p; }},
    {PATINVERT, "PATINVERT", [](uint8_t, uint8_t d, uint8_t p) -> uint8_t { return p ^ d; }},
    {BLACKNESS, "BLACKNESS", [](uint8_t, uint8_t, uint8_t) -> uint8_t { return 0; }},
    {WHITENESS, "WHITENESS", [](uint8_t, uint8_t, uint8_t) -> uint8_t { return 255; }},
};

TEST_F(GdiTest, BlitRasterOperationsOnWholeIndices) {
    std::vector<uint8_t> source(256), dest(256);
    for (int i = 0; i < 256; ++i) {
        source[i] = uint8_t(i);
        // 37 is odd, so the values modulo 256 take each index once. They also differ from
        // source[i] everywhere, because 36 * i + 11 is odd, so mixing up source and destination
        // shows at each pixel. At i = 1 the source is 1 and the destination 48, and SRCPAINT must
        // give 49.
        dest[i] = uint8_t(i * 37 + 11);
    }
    BitmapDC src(indexed_bitmap(256, 1, source));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)); // index 249
    for (const Rop3Case& c : kRop3Cases) {
        BitmapDC dst(indexed_bitmap(256, 1, dest));
        // The selected brush is the pattern operand, passed as 249 to the expected result below.
        HGDIOBJ old = SelectObject(dst, red);
        ASSERT_TRUE(BitBlt(dst, 0, 0, 256, 1, src, 0, 0, c.rop)) << c.name;
        std::vector<uint8_t> got = read_indices(dst, 0, 0, 256, 1);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(got[i], c.result(source[i], dest[i], 249)) << c.name << " at " << i;
        SelectObject(dst, old);
    }
    DeleteObject(red);
    // A raster operation that reads the source needs one.
    BitmapDC dst(indexed_bitmap(2, 1, {1, 2}));
    EXPECT_FALSE(BitBlt(dst, 0, 0, 2, 1, 0, 0, 0, SRCCOPY));
    // Context 0 is accepted here because DSTINVERT reads just the destination. PatBlt has no
    // source at all, so the next line expects it to refuse SRCCOPY.
    EXPECT_TRUE(BitBlt(dst, 0, 0, 2, 1, 0, 0, 0, DSTINVERT));
    EXPECT_FALSE(PatBlt(dst, 0, 0, 2, 1, SRCCOPY));
    // Starting at (2, 1) and going back by 2 and 1 covers columns 0 and 1 of row 0, which is the
    // whole bitmap.
    EXPECT_TRUE(PatBlt(dst, 2, 1, -2, -1, BLACKNESS)); // extents to the left and up
    EXPECT_EQ(read_indices(dst, 0, 0, 2, 1), (std::vector<uint8_t>{0, 0}));
}

// ---- The selection outline ------------------------------------------------

class GdiOutline : public TestDir, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        use_display(GetParam());
        // The parameter is a char pointer, so it is made a string to compare text and not
        // addresses. The mask keeps an inverted index within the adapter's range: four bits on
        // ega16, eight on vga256.
        mask_ = std::string(GetParam()) == "ega16" ? 15 : 255;
    }
    uint8_t mask_ = 255;
};

INSTANTIATE_TEST_SUITE_P(Adapters, GdiOutline, ::testing::Values("vga256", "ega16"));

// Draws a closed rectangle with the current pen. Each LineTo leaves out its last point and the
// next one starts there, so every corner is drawn exactly once. That matters for inverting modes,
// where a second pass over a corner would turn it back. The previous mode is restored for the
// caller.
void outline(HDC dc, int mode, int l, int t, int r, int b) {
    int old = SetROP2(dc, mode);
    MoveTo(dc, l, t);
    LineTo(dc, r, t);
    LineTo(dc, r, b);
    LineTo(dc, l, b);
    LineTo(dc, l, t);
    SetROP2(dc, old);
}

TEST_P(GdiOutline, InvertingOutlineDrawnTwiceOrWithXorShowsOnce) {
    // A bed window at (19, 17) clipped to its 200 x 320 pixels, over a
    // picture of gray levels.
    ScreenDC bed(19, 17, 19, 17, 219, 337);
    // The outline is drawn through bed, in window coordinates, and read back through this context,
    // in screen coordinates.
    ScreenDC screen;
    // A lambda can capture a local variable by name but not a member, hence the copy.
    const uint8_t mask = mask_;
    paint_screen(screen, 0, 0, 240, 360,
                 [mask](int x, int y) { return uint8_t((x + 3 * y) & mask); });
    const std::vector<uint8_t> picture = read_indices(screen, 0, 0, 240, 360);
    const int l = 20, t = 30, r = 80, b = 70; // bed pixels

    // With the black pen, index 0, NOTXORPEN is ~(d ^ 0) = ~d, so the second pass restores the
    // first.
    outline(bed, R2_NOTXORPEN, l, t, r, b);
    outline(bed, R2_NOTXORPEN, l, t, r, b);
    EXPECT_EQ(read_indices(screen, 0, 0, 240, 360), picture) << "drawn twice with NOT";

    // What a repaint does: mode 10, then mode 7, with the black pen.
    outline(bed, R2_NOTXORPEN, l, t, r, b);
    // XORPEN with index 0 is d ^ 0 = d and changes nothing, so the inversion from the line above
    // must remain.
    outline(bed, R2_XORPEN, l, t, r, b);
    std::vector<uint8_t> shown = read_indices(screen, 0, 0, 240, 360);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 240; ++x) {
            // Back from screen to bed pixels: the corner (20, 30) lies at (39, 47) on the screen.
            // The right and bottom edges are drawn at r and b themselves, so the bounds below
            // include both ends.
            int bx = x - 19, by = y - 17;
            bool on = ((bx == l || bx == r) && by >= t && by <= b) ||
                      ((by == t || by == b) && bx >= l && bx <= r);
            uint8_t before = picture[size_t(y) * 240 + x];
            // Index 5 must turn into 250 on vga256 and into 10 on ega16.
            uint8_t expect = on ? uint8_t(~before & mask) : before;
            ASSERT_EQ(shown[size_t(y) * 240 + x], expect) << "at " << x << "," << y;
        }
}

TEST_P(GdiOutline, NotSwapsBlackAndWhite) {
    ScreenDC screen;
    RECT r{0, 0, 2, 1};
    FillRect(screen, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(screen, 1, 0, RGB(255, 255, 255));
    // R2_NOT ignores the pen, so the outcome does not depend on which one is selected.
    SetROP2(screen, R2_NOT);
    MoveTo(screen, 0, 0);
    LineTo(screen, 2, 0);
    EXPECT_EQ(read_indices(screen, 0, 0, 2, 1), (std::vector<uint8_t>{mask_, 0}));
    // A second inversion, this time over a rectangle, brings back the first state: black at 0,
    // white at 1.
    InvertRect(screen, &r);
    EXPECT_EQ(read_indices(screen, 0, 0, 2, 1), (std::vector<uint8_t>{0, mask_}));
    EXPECT_EQ(GetPixel(screen, 1, 0), RGB(255, 255, 255));
}

// ---- Stretching -------------------------------------------------------------

struct StretchCase {
    const char* name;
    int width, height; // the ruler bitmap
    // Neither pair is an exact doubling (106 to 211, 164 to 326), so the rounding of the column
    // mapping shows.
    int from, to;      // the stretched extent: columns (top ruler) or rows (left ruler)
    bool across;       // true: columns
};

class GdiStretch : public GdiTest, public ::testing::WithParamInterface<StretchCase> {};

INSTANTIATE_TEST_SUITE_P(Rulers, GdiStretch,
                         ::testing::Values(StretchCase{"top", 276, 18, 106, 211, true},
                                           StretchCase{"left", 18, 426, 164, 326, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(GdiStretch, RulerColumnsComeFromTheirSourceColumns) {
    const StretchCase& c = GetParam();
    // Each pixel holds its own column (top ruler) or row (left ruler).
    std::vector<uint8_t> v(size_t(c.width) * c.height);
    // Indices wrap past 255 in both bitmaps, 276 wide and 426 high. That does no harm, because
    // just the first 106 columns or 164 rows are stretched and their values are distinct.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            v[size_t(y) * c.width + x] = uint8_t(c.across ? x : y);
    BitmapDC ruler(indexed_bitmap(c.width, c.height, v));
    ScreenDC screen;
    // Just the ruler's long direction is stretched. The other extent is the same in source and
    // destination.
    int w = c.across ? c.to : c.width, h = c.across ? c.height : c.to;
    int sw = c.across ? c.from : c.width, sh = c.across ? c.height : c.from;
    ASSERT_TRUE(StretchBlt(screen, 5, 7, w, h, ruler, 0, 0, sw, sh, SRCCOPY));
    std::vector<uint8_t> got = read_indices(screen, 5, 7, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int d = c.across ? x : y;
            // The source position is rounded down. In the top ruler column 1 gives 106 / 211 = 0,
            // column 2 gives 212 / 211 = 1, and the last, 210, gives 22260 / 211 = 105, the last
            // source column.
            ASSERT_EQ(got[size_t(y) * w + x], d * c.from / c.to) << "at " << x << "," << y;
        }
}

// ---- Bitmap layouts ---------------------------------------------------------

class GdiEga16 : public GdiTest {
    // GdiTest::SetUp calls this through the base class, so it takes effect although it is private
    // here.
    const char* adapter() const override { return "ega16"; }
};

TEST_F(GdiEga16, PlanarBitsShowOnTheScreenAndReadBack) {
    ScreenDC screen;
    const int w = 20, h = 3, row = 4; // (20 + 7) / 8 rounded up to even
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidthBytes, row);
    // Three planes can hold indices 0 to 7, hence the & 7 in the pattern below, although the
    // display itself has four bits a pixel.
    EXPECT_EQ(info.bmPlanes, 3);
    EXPECT_EQ(info.bmBitsPixel, 1);

    // The planes as the application builds them: blue, green, red, each
    // row of a plane first pixel in the top bit.
    auto index = [](int x, int y) { return (x * 3 + y) & 7; };
    std::vector<uint8_t> bits(3 * row * h, 0);
    // The planes follow one another, each row * h = 12 bytes long. Pixel (9, 1) has index 28 & 7 =
    // 4, so it is set just in plane 2: byte 2 * 12 + 4 + 1 = 29, bit 0x80 >> 1 = 0x40.
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (index(x, y) >> plane & 1)
                    bits[size_t(plane) * row * h + y * row + x / 8] |= uint8_t(0x80 >> (x % 8));
    // More than the bitmap holds: the layout's bytes are taken, no more.
    std::vector<uint8_t> extra = bits;
    extra.resize(bits.size() + 10, 0xFF);
    // The return value is the number of bytes taken: 36 of the 46 offered.
    EXPECT_EQ(SetBitmapBits(bm, DWORD(extra.size()), extra.data()), LONG(bits.size()));

    BitmapDC strip(bm);
    ASSERT_TRUE(BitBlt(screen, 30, 40, w, h, strip, 0, 0, SRCCOPY));
    std::vector<uint8_t> got = read_indices(screen, 30, 40, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(got[size_t(y) * w + x], index(x, y)) << "at " << x << "," << y;

    std::vector<uint8_t> back(bits.size());
    EXPECT_EQ(GetBitmapBits(bm, LONG(back.size()), back.data()), LONG(back.size()));
    // The comparison covers the padding at the end of each row as well, which was written as zeros
    // and must come back so.
    EXPECT_EQ(back, bits);
}

TEST_F(GdiTest, IndexedRowsArePaddedToEvenBytes) {
    ScreenDC screen;
    // Five one-byte pixels are padded to six bytes a row, which makes 12 bytes for two rows.
    HBITMAP bm = CreateCompatibleBitmap(screen, 5, 2);
    ASSERT_NE(bm, 0);
    // 0xEE marks the padding. If the rows were taken as five bytes long, it would turn up as the
    // first pixel of the second row.
    const uint8_t bits[12] = {1, 2, 3, 4, 5, 0xEE, 6, 7, 8, 9, 10, 0xEE};
    EXPECT_EQ(SetBitmapBits(bm, sizeof bits, bits), 12);
    BitmapDC dc(bm);
    EXPECT_EQ(read_indices(dc, 0, 0, 5, 2), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    uint8_t back[12];
    EXPECT_EQ(GetBitmapBits(bm, sizeof back, back), 12);
    // Byte 6 starts the second row, so the padding is there on the way back too. The padding
    // bytes' own values are not checked.
    EXPECT_EQ(back[6], 6);
    // No bytes and no bitmap both give a count of 0. A negative width and a width of 40000 give no
    // bitmap.
    EXPECT_EQ(SetBitmapBits(bm, 0, bits), 0);
    EXPECT_EQ(SetBitmapBits(0, sizeof bits, bits), 0);
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 5), 0);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 40000, 5), 0);
}

// ---- Blits: clipping, edges, overlap, monochrome --------------------------

TEST_F(GdiTest, BitBltStaysInsideTheClipRegion) {
    ScreenDC screen;
    RECT all{0, 0, 640, 480};
    // Everything starts black and the source is white, so any pixel drawn outside the clip stands
    // out.
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A window at (100, 100) of which only (110, 110)-(150, 140) shows.
    ScreenDC window(100, 100, 110, 110, 150, 140);
    std::vector<uint8_t> white(60 * 50, 255);
    BitmapDC src(indexed_bitmap(60, 50, white));
    ASSERT_TRUE(BitBlt(window, 0, 0, 60, 50, src, 0, 0, SRCCOPY));
    // The area read reaches beyond the blit, which covers (100, 100)-(160, 150), and the blit
    // reaches beyond the visible part on all four sides. Each edge of the clip is therefore tested
    // from both sides.
    std::vector<uint8_t> got = read_indices(screen, 90, 90, 80, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x) {
            int sx = 90 + x, sy = 90 + y;
            bool inside = sx >= 110 && sx < 150 && sy >= 110 && sy < 140;
            ASSERT_EQ(got[size_t(y) * 80 + x], inside ? 255 : 0) << "at " << sx << "," << sy;
        }
}

TEST_F(GdiTest, BitBltAtTheScreenEdgesDrawsWhatIsOnScreen) {
    ScreenDC screen;
    RECT all{0, 0, 640, 480};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    std::vector<uint8_t> v(40 * 30);
    // Values run from 1 to 200 and never reach 0, so a copied pixel cannot be taken for the black
    // background.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = uint8_t(i % 200 + 1);
    BitmapDC src(indexed_bitmap(40, 30, v));
    // Of the 40 x 30 pixels, 20 columns and 10 rows lie on the 640 x 480 screen.
    ASSERT_TRUE(BitBlt(screen, 620, 470, 40, 30, src, 0, 0, SRCCOPY));
    ASSERT_TRUE(BitBlt(screen, -10, -20, 40, 30, src, 0, 0, SRCCOPY));
    std::vector<uint8_t> corner = read_indices(screen, 620, 470, 20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(corner[size_t(y) * 20 + x], v[size_t(y) * 40 + x]);
    // At (-10, -20) the first 10 columns and 20 rows fall off the screen, so screen pixel (0, 0)
    // shows source pixel (10, 20). Thirty columns and ten rows remain.
    std::vector<uint8_t> origin = read_indices(screen, 0, 0, 30, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(origin[size_t(y) * 30 + x], v[size_t(y + 20) * 40 + x + 10]);

    // Source pixels off the screen leave their destination alone.
    std::vector<uint8_t> before = read_indices(screen, 300, 300, 10, 1);
    // The source has five columns left, 635 to 639. Destination pixels 300 to 304 come from them,
    // and 305 to 309 must stay as they were.
    ASSERT_TRUE(BitBlt(screen, 300, 300, 10, 1, screen, 635, 0, SRCCOPY));
    std::vector<uint8_t> after = read_indices(screen, 300, 300, 10, 1);
    std::vector<uint8_t> edge = read_indices(screen, 635, 0, 5, 1);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(after[x], x < 5 ? edge[x] : before[x]) << x;
}

TEST_F(GdiTest, ScreenToScreenBlitHandlesOverlap) {
    ScreenDC screen;
    paint_screen(screen, 0, 0, 80, 60, [](int x, int y) { return uint8_t(x * 5 + y * 3); });
    std::vector<uint8_t> original = read_indices(screen, 0, 0, 80, 60);
    // The two shifts go in opposite directions. A copy running in one fixed order would, for one
    // of them, overwrite source pixels before reading them.
    for (auto [dx, dy] : {std::pair{3, 2}, std::pair{-3, -2}}) {
        // The previous round moved part of the picture, so it is painted afresh. That makes
        // original valid for both rounds.
        paint_screen(screen, 0, 0, 80, 60, [](int x, int y) { return uint8_t(x * 5 + y * 3); });
        ASSERT_TRUE(BitBlt(screen, 10 + dx, 10 + dy, 40, 30, screen, 10, 10, SRCCOPY));
        std::vector<uint8_t> moved = read_indices(screen, 10 + dx, 10 + dy, 40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(moved[size_t(y) * 40 + x], original[size_t(y + 10) * 80 + x + 10])
                    << "shift " << dx << "," << dy << " at " << x << "," << y;
    }
}

TEST_F(GdiTest, MonochromeBitsTakeTheContextsColours) {
    // Mono to colour: 0 draws the text colour, 1 the background colour.
    const uint8_t mono_bits[2] = {0xA0, 0x00}; // pixels 0 and 2 set
    // Four pixels at one bit each need one byte, but rows are padded to an even count, hence the
    // second byte in mono_bits.
    BitmapDC mono(CreateBitmap(4, 1, 1, 1, mono_bits));
    BitmapDC colour(indexed_bitmap(4, 1, {9, 9, 9, 9}));
    SetTextColor(colour, RGB(255, 0, 0));
    SetBkColor(colour, RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(colour, 0, 0, 4, 1, mono, 0, 0, SRCCOPY));
    // Pixels 0 and 2 are set and take the background blue, 252. Pixels 1 and 3 are clear and take
    // the text red, 249.
    EXPECT_EQ(read_indices(colour, 0, 0, 4, 1), (std::vector<uint8_t>{252, 249, 252, 249}));

    // Colour to mono: the source's background colour becomes 1, all else 0.
    BitmapDC back(CreateBitmap(4, 1, 1, 1, nullptr));
    // The colour row now holds 252, 249, 252, 249. With red as background, pixels 1 and 3 become
    // set bits: 0101 in the top half of the byte, 0x50. In both directions the colours come from
    // the colour context, not from the monochrome one.
    SetBkColor(colour, RGB(255, 0, 0));
    ASSERT_TRUE(BitBlt(back, 0, 0, 4, 1, colour, 0, 0, SRCCOPY));
    uint8_t bits[2] = {};
    GetBitmapBits(back.bitmap(), 2, bits);
    EXPECT_EQ(bits[0], 0x50);
}

// ---- Objects ---------------------------------------------------------------

TEST_F(GdiTest, PatternBrushTilesFromTheScreenOrigin) {
    // A diagonal: row y has pixel y white (1), the rest black (0).
    uint8_t bits[16];
    // A row of eight pixels fills one byte, and the second is padding up to the even row length.
    for (int y = 0; y < 8; ++y)
        bits[2 * y] = uint8_t(0x80 >> y), bits[2 * y + 1] = 0;
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(pattern);
    ASSERT_NE(brush, 0);
    EXPECT_TRUE(DeleteObject(pattern)); // the brush keeps its own copy

    // The window's origin is off the 8-pixel grid on purpose, so a brush aligned to the window
    // gives another picture than one aligned to the screen.
    ScreenDC window(3, 5, 0, 0, 640, 480);
    RECT r{0, 0, 16, 16};
    ASSERT_TRUE(FillRect(window, &r, brush));
    ScreenDC screen;
    std::vector<uint8_t> got = read_indices(screen, 3, 5, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int sx = 3 + x, sy = 5 + y;
            // The window's first pixel is screen (3, 5), where 3 and 5 differ, so it must be
            // black. White first appears at screen (5, 5), two pixels to the right. A tile
            // starting at the window would make the first pixel white.
            ASSERT_EQ(got[size_t(y) * 16 + x], (sx & 7) == (sy & 7) ? 255 : 0)
                << "at " << sx << "," << sy;
        }
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(GdiTest, SelectedObjectsStayUntilDeselected) {
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old_pen = SelectObject(a, pen);
    // SelectObject returns the object it replaces, here the pen a new context starts with. The
    // caller must keep that handle to be able to put it back.
    EXPECT_EQ(old_pen, GetStockObject(BLACK_PEN));
    // Refused while the pen is selected. The same call succeeds once old_pen is back in the
    // context.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(a, old_pen), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(a, pen), 0) << "a deleted pen";

    HBITMAP bm = CreateBitmap(4, 4, 1, 8, nullptr);
    // Even a new memory context has a bitmap selected, so the returned handle is not 0.
    HGDIOBJ default_bitmap = SelectObject(a, bm);
    EXPECT_NE(default_bitmap, 0);
    EXPECT_EQ(SelectObject(b, bm), 0) << "a bitmap in two contexts";
    EXPECT_FALSE(DeleteObject(bm));
    // bm is still selected here. Deleting its context releases it, and the DeleteObject that
    // failed a moment ago now works.
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_TRUE(DeleteObject(bm)) << "deleting the context deselects";
    // Deleting a stock object reports success but does nothing, as selecting the same brush into b
    // then shows.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(SelectObject(b, GetStockObject(WHITE_BRUSH)), 0) << "stock objects stay";
    EXPECT_TRUE(DeleteDC(b));

    ScreenDC screen;
    EXPECT_FALSE(DeleteDC(screen)) << "screen contexts are released, not deleted";
    EXPECT_EQ(GetStockObject(99), 0);
}

// ---- Shapes, lines, pixels -----------------------------------------------

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    ScreenDC screen;
    // Index 100 is none of the values the shapes draw (0, 255 and 7), so untouched pixels can be
    // told apart.
    paint_screen(screen, 0, 0, 30, 20, [](int, int) { return uint8_t(100); });
    ASSERT_TRUE(Rectangle(screen, 10, 10, 20, 15)); // black pen, white brush
    // With no pen there is no outline, and the brush fills the rectangle up to its edges: columns
    // 22 to 24, rows 2 and 3.
    SelectObject(screen, GetStockObject(NULL_PEN));
    SelectObject(screen, GetStockObject(LTGRAY_BRUSH));
    ASSERT_TRUE(Rectangle(screen, 22, 2, 25, 4));
    std::vector<uint8_t> got = read_indices(screen, 0, 0, 30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            uint8_t expect = 100;
            // The right and bottom coordinates are exclusive, so the outline of (10, 10)-(20, 15)
            // lies on columns 10 and 19 and rows 10 and 14.
            if (x >= 10 && x < 20 && y >= 10 && y < 15)
                expect = (x == 10 || x == 19 || y == 10 || y == 14) ? 0 : 255;
            if (x >= 22 && x < 25 && y >= 2 && y < 4)
                expect = 7;
            ASSERT_EQ(got[size_t(y) * 30 + x], expect) << "at " << x << "," << y;
        }
}

TEST_F(GdiTest, LinesLeaveOutTheirLastPoint) {
    ScreenDC screen;
    RECT all{0, 0, 20, 10};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    MoveTo(screen, 1, 1);
    // MoveTo returns the previous position with x in the low word and y in the high word.
    EXPECT_EQ(MoveTo(screen, 2, 3), DWORD(MAKELONG(1, 1)));
    ASSERT_TRUE(LineTo(screen, 7, 5));
    // The line leaves (7, 5) without ink, yet the current position has moved there, so a following
    // LineTo would join on without a gap.
    EXPECT_EQ(MoveTo(screen, 0, 0), DWORD(MAKELONG(7, 5)));
    // The path goes up and then left, so lines towards smaller coordinates are covered too. The
    // corner (15, 6) is inked as the start of the second segment, and the final point (12, 6)
    // stays blank.
    const POINT back[] = {{15, 8}, {15, 6}, {12, 6}};
    ASSERT_TRUE(Polyline(screen, back, 3));
    EXPECT_FALSE(Polyline(screen, back, 1));
    std::vector<uint8_t> got = read_indices(screen, 0, 0, 20, 10);
    // From (2, 3) to (7, 5) the line falls 2 rows in 5 columns, 0.4 a step. The offsets 0, 0.4,
    // 0.8, 1.2 and 1.6 round to 0, 0, 1, 1 and 2, giving rows 3, 3, 4, 4, 5.
    const std::vector<std::pair<int, int>> ink = {{2, 3},  {3, 3},  {4, 4},  {5, 4},  {6, 5},
                                                  {15, 8}, {15, 7}, {15, 6}, {14, 6}, {13, 6}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool on = std::find(ink.begin(), ink.end(), std::pair{x, y}) != ink.end();
            ASSERT_EQ(got[size_t(y) * 20 + x], on ? 0 : 255) << "at " << x << "," << y;
        }
}

struct ColourCase {
    // A requested colour and the index each adapter should choose for it. The same static colour
    // has different indices on the two, for example dark blue with 4 and 1.
    COLORREF colour;
    uint8_t vga, ega;
};

class GdiColours : public TestDir, public ::testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(Adapters, GdiColours, ::testing::Values("vga256", "ega16"));

TEST_P(GdiColours, ColoursMapToTheNearestStaticColour) {
    use_display(GetParam());
    const bool ega = std::string(GetParam()) == "ega16";
    // The DAC's contents do not matter: make every entry gray.
    for (int i = 0; i < 256; ++i) {
        PIXREGS in{}, out{};
        // Video BIOS function 1010h sets one DAC register: its number in BX, red in DH, green in
        // CH, blue in CL. 0x20 for all three is a middle gray.
        in.ax = 0x1010, in.bx = WORD(i), in.cx = 0x2020, in.dx = 0x2000;
        int86(0x10, &in, &out);
    }
    const ColourCase cases[] = {
        {RGB(0, 0, 0), 0, 0},         {RGB(255, 255, 255), 255, 15}, {RGB(250, 5, 5), 249, 12},
        {RGB(192, 192, 192), 7, 7},   {RGB(128, 128, 128), 248, 8},  {RGB(0, 0, 140), 4, 1},
        {RGB(20, 240, 250), 254, 11}, {RGB(120, 120, 10), 3, 6},
    };
    ScreenDC screen;
    for (const ColourCase& c : cases) {
        // SetPixel returns the colour really drawn, not the one asked for, so it must equal what
        // GetPixel reads two lines on.
        COLORREF set = SetPixel(screen, 4, 4, c.colour);
        EXPECT_EQ(read_indices(screen, 4, 4, 1, 1)[0], ega ? c.ega : c.vga) << std::hex << c.colour;
        EXPECT_EQ(GetPixel(screen, 4, 4), set);
    }
    // The pixel is left from the last case, RGB(120, 120, 10). It reads as the static dark yellow,
    // although the DAC was set to gray throughout.
    EXPECT_EQ(GetPixel(screen, 4, 4), RGB(128, 128, 0));
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), ega ? 16 : 256);
    // The adapters may divide a pixel's bits between planes differently, so the product is
    // checked: 4 bits for 16 colours, 8 for 256.
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES), ega ? 4 : 8);
}

TEST_F(GdiTest, PixelsOutsideTheClipAreNotTouched) {
    ScreenDC window(10, 10, 10, 10, 20, 20);
    // The clip is ten pixels wide, so window columns 0 to 9 can be drawn and 10 is the first
    // outside. Both calls answer 0xFFFFFFFF there, which is no RGB colour. (9, 9) is the last
    // pixel inside.
    EXPECT_EQ(SetPixel(window, 10, 0, RGB(255, 255, 255)), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(window, -1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetPixel(window, 9, 9, RGB(255, 255, 255)), RGB(255, 255, 255));
}

// ---- Text ------------------------------------------------------------------

// The box that holds every pixel of a colour in a screen rectangle.
struct Box {
    // Starts inside out, so the first pixel found sets all four sides. right and bottom are
    // exclusive, so right is at least 1 once a pixel at column 0 or beyond has been seen.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// The box is in screen coordinates, not relative to the area searched. With no match it stays
// empty, with a huge left and a right of -1. Such a box passes checks like left >= 50 and right <=
// 90, so callers that test bounds this way should test empty() first.
Box ink_box(HDC screen, int x, int y, int w, int h, uint8_t ink) {
    std::vector<uint8_t> v = read_indices(screen, x, y, w, h);
    Box b;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (v[size_t(j) * w + i] == ink) {
                b.left = std::min(b.left, x + i), b.right = std::max(b.right, x + i + 1);
                b.top = std::min(b.top, y + j), b.bottom = std::max(b.bottom, y + j + 1);
            }
    return b;
}

TEST_F(GdiTest, SystemFontHasVgaMetrics) {
    ScreenDC screen;
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(screen, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // The extent packs the width in the low word and the height in the high word.
    DWORD extent = GetTextExtent(screen, "abcdefghijklmnopqrstuvwxyz", 26);
    EXPECT_EQ(HIWORD(extent), 16);
    // The average is a whole number, so half a pixel for each of the 26 letters is allowed: 182
    // plus or minus 13.
    EXPECT_NEAR(LOWORD(extent), 26 * tm.tmAveCharWidth, 13);
    EXPECT_EQ(LOWORD(GetTextExtent(screen, "", 0)), 0);

    SelectObject(screen, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC fixed{};
    ASSERT_TRUE(GetTextMetrics(screen, &fixed));
    EXPECT_EQ(fixed.tmHeight, 16);
    // The narrowest and widest letters must take the same width, which is what sets this font
    // apart from the proportional one.
    EXPECT_EQ(LOWORD(GetTextExtent(screen, "iiii", 4)), LOWORD(GetTextExtent(screen, "MMMM", 4)));
}

TEST_F(GdiTest, TextOutDrawsInsideItsExtent) {
    ScreenDC screen;
    RECT all{0, 0, 200, 100};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Without this the cell around the letters would be painted too. Now black, index 0, marks
    // just the glyphs.
    SetBkMode(screen, TRANSPARENT);
    // The g and j reach below the baseline, so the check of the bottom edge is a real one.
    ASSERT_TRUE(TextOut(screen, 50, 60, "Pixora gj", 9));
    DWORD extent = GetTextExtent(screen, "Pixora gj", 9);
    Box ink = ink_box(screen, 0, 0, 200, 100, 0);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 50 + LOWORD(extent));
    EXPECT_GE(ink.top, 60);
    EXPECT_LE(ink.bottom, 60 + HIWORD(extent));

    // Opaque text fills its cell with the background colour.
    SetBkMode(screen, OPAQUE);
    SetBkColor(screen, RGB(0, 0, 255));
    ASSERT_TRUE(TextOut(screen, 10, 10, "ab", 2));
    // 252 is the index of the blue background, so this box finds the painted cell and not the
    // letters. Its bottom is 10 plus the font height of 16. The black text drawn earlier does not
    // count.
    Box paper = ink_box(screen, 0, 0, 200, 100, 252);
    EXPECT_EQ(paper.left, 10);
    EXPECT_EQ(paper.top, 10);
    EXPECT_EQ(paper.bottom, 26);
    EXPECT_LE(paper.right, 10 + LOWORD(GetTextExtent(screen, "ab", 2)));
}

TEST_F(GdiTest, DrawTextAlignsUnderlinesAndClips) {
    ScreenDC screen;
    RECT all{0, 0, 300, 200};
    // ink_box searches the whole area, so ink left from an earlier draw would spoil the next box.
    // Each drawing therefore starts from white.
    auto clear = [&] { FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); };
    SetBkMode(screen, TRANSPARENT);
    int width = LOWORD(GetTextExtent(screen, "Scan", 4));

    struct AlignCase {
        UINT format;
        int left; // where the text starts in (20, 30)-(220, 70)
    };
    for (AlignCase c : {AlignCase{DT_LEFT, 20}, AlignCase{DT_CENTER, 20 + (200 - width) / 2},
                        AlignCase{DT_RIGHT, 220 - width}}) {
        clear();
        RECT r{20, 30, 220, 70};
        // The length -1 means the text ends at its NUL, and the result is the text height.
        EXPECT_EQ(DrawText(screen, "Scan", -1, &r, c.format | DT_SINGLELINE | DT_VCENTER), 16);
        Box ink = ink_box(screen, 0, 0, 300, 200, 0);
        ASSERT_FALSE(ink.empty()) << c.format;
        EXPECT_GE(ink.left, c.left) << c.format;
        EXPECT_LE(ink.right, c.left + width) << c.format;
        // The rectangle is 40 high and the text 16, so it starts at 30 + (40 - 16) / 2 = 42 and
        // ends at 58.
        EXPECT_GE(ink.top, 42) << c.format;
        EXPECT_LE(ink.bottom, 58) << c.format;
    }

    // "&File" underlines the F: a row of ink one below the baseline.
    TEXTMETRIC tm{};
    GetTextMetrics(screen, &tm);
    clear();
    RECT r{0, 0, 100, 20};
    DrawText(screen, "&File", -1, &r, DT_LEFT);
    int f_width = LOWORD(GetTextExtent(screen, "F", 1));
    std::vector<uint8_t> line = read_indices(screen, 0, tm.tmAscent + 1, 100, 1);
    // The underline must span the F's full width and stop there. None of the letters in "File"
    // reaches below the baseline, so the rest of the row stays white.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(line[x], x < f_width ? 0 : 255) << x;
    clear();
    DrawText(screen, "&File", -1, &r, DT_LEFT | DT_NOPREFIX);
    Box plain = ink_box(screen, 0, 0, 100, 20, 0);
    // With DT_NOPREFIX the ampersand is drawn as a character, so the ink reaches further right
    // than "File" alone could.
    EXPECT_GT(plain.right, LOWORD(GetTextExtent(screen, "File", 4)));

    // Lines and word breaks; nothing is drawn outside the rectangle.
    clear();
    RECT narrow{10, 100, 50, 130};
    // These two checks guard the count below. "three" fits the 40 pixels and "one two" does not,
    // so each word gets its own line, and the newline puts "four" on another.
    ASSERT_LE(LOWORD(GetTextExtent(screen, "three", 5)), 40);
    ASSERT_GT(LOWORD(GetTextExtent(screen, "one two", 7)), 40);
    // The result is the height of all four lines, 64, although the rectangle is 30 high and cuts
    // off what lies beyond it.
    EXPECT_EQ(DrawText(screen, "one two three\nfour", -1, &narrow, DT_WORDBREAK), 4 * 16);
    Box clipped = ink_box(screen, 0, 0, 300, 200, 0);
    EXPECT_GE(clipped.left, 10);
    EXPECT_LE(clipped.right, 50);
    EXPECT_GE(clipped.top, 100);
    EXPECT_LE(clipped.bottom, 130);
}

} // namespace
