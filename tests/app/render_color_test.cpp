// Colour rendering, median cut to nearest-colour table to the rendered
// file: hand-worked images whose palette and pixels follow from the cut's
// rules, dithered renders against the plainly written reference, and the
// refusals.
#include <algorithm>
#include <array>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/render.h"
#include "render_fixture.h"

namespace {

using render_ref::Bytes;

// A run of pixels of one colour (8-bit components).
struct Run {
    uint8_t r, g, b;
    int count;
};

Bytes Triplets(const std::vector<Run>& runs) {
    Bytes b;
    for (const Run& run : runs)
        for (int i = 0; i < run.count; ++i)
            b.insert(b.end(), {run.r, run.g, run.b});
    return b;
}

struct ColorCase {
    const char* name;
    int width, height;
    int16_t levels;
    std::vector<Run> runs;
    // The box colours in palette order (5-bit, the file holds them
    // doubled) and the pixel value of each run.
    std::vector<std::array<uint8_t, 3>> boxes;
    std::vector<uint8_t> run_pixels;
    bool planar = true;
};

// Shows a case by its name in test listings.
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

const ColorCase kColorCases[] = {
    // The only cell is the first box; nothing is cut. White is (31, 31, 31)
    // doubled to 62.
    {"OneColourWhite", 3, 2, 16, {{255, 255, 255, 6}}, {{31, 31, 31}}, {1}},
    // One box for 3 colours: the middle of the occupied bounds (r 0..31,
    // g 0..20, b 0..30).
    {"ThreeColoursOneBox",
     3,
     1,
     3,
     {{0, 0, 0, 1}, {80, 160, 240, 1}, {255, 0, 128, 1}},
     {{15, 10, 15}},
     {1, 1, 1}},
    // Two colours cannot give 2 boxes: the count is raised to 3.
    {"TwoLevelsRaisedToThree", 2, 1, 2, {{0, 0, 0, 1}, {248, 0, 0, 1}}, {{15, 0, 0}}, {1, 1}},
    // 3 cells, 14 boxes: cutting stops with every box a single cell; the
    // boxes come out darkest first (luminance 0, 996, 3100).
    {"FewerCellsThanBoxes",
     3,
     1,
     16,
     {{0, 0, 0, 1}, {128, 64, 32, 1}, {248, 248, 248, 1}},
     {{0, 0, 0}, {16, 8, 4}, {31, 31, 31}},
     {1, 2, 3}},
    {"FewerCellsThanBoxesTriplets",
     3,
     1,
     16,
     {{0, 0, 0, 1}, {128, 64, 32, 1}, {248, 248, 248, 1}},
     {{0, 0, 0}, {16, 8, 4}, {31, 31, 31}},
     {1, 2, 3},
     false},
    // Red and green extents are equal (1): red is cut, so (0,0,0) and
    // (0,1,0) share the lower box (middle (0,0,0)) and (1,0,0) is alone.
    {"EqualExtentsCutRed",
     3,
     1,
     4,
     {{0, 0, 0, 1}, {8, 0, 0, 1}, {0, 8, 0, 1}},
     {{0, 0, 0}, {1, 0, 0}},
     {1, 2, 1}},
    // Green and blue equal, red 0: green is cut.
    {"EqualExtentsCutGreenBeforeBlue",
     3,
     1,
     4,
     {{0, 0, 0, 1}, {0, 8, 0, 1}, {0, 0, 8, 1}},
     {{0, 0, 0}, {0, 1, 0}},
     {1, 2, 1}},
    // The first red slab holds half of the pixels, so the lower box is
    // that slab: {A, B} and {C, D}, 2 pixels each. On equal counts the
    // newer box (the lower one) is cut next: A and B apart, C and D
    // together with their middle (10, 2, 0).
    {"EqualCountsCutTheNewerBox",
     2,
     2,
     5,
     {{0, 0, 0, 1}, {0, 40, 0, 1}, {80, 0, 0, 1}, {80, 40, 0, 1}},
     {{0, 0, 0}, {0, 5, 0}, {10, 2, 0}},
     {1, 2, 3, 3}},
    // Boxes [7] and [8..10] (middle 9). Cell 8 is as near to 7 as to 9;
    // its colour cell lists the colour inside it (9) before the one
    // outside (7), so it takes 9 although 7 comes first in the palette.
    {"TieGoesToTheColourInsideTheCell",
     4,
     1,
     4,
     {{56, 0, 0, 2}, {64, 0, 0, 1}, {80, 0, 0, 1}},
     {{7, 0, 0}, {9, 0, 0}},
     {1, 2, 2}},
    // 65536 pixels in one cell: low word 0, high byte 1. It is occupied,
    // and it holds half of the pixels at the first slab, so it is a box of
    // its own. 257 lines are not a whole number of 42-line chunks.
    {"CellOf65536Pixels",
     256,
     257,
     4,
     {{8, 0, 0, 65536}, {80, 0, 0, 256}},
     {{1, 0, 0}, {10, 0, 0}},
     {1, 2}},
};

class RenderColorCase : public RenderTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(RenderColorCase, PaletteAndPixels) {
    const ColorCase& c = GetParam();
    WriteRaw(0, c.width, c.height, c.levels, Triplets(c.runs), c.planar);
    ASSERT_EQ(Render(&RenderColor, 0, 0, c.levels), 0) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());

    Bytes pal(768, 63);
    pal[0] = pal[1] = pal[2] = 0;
    for (size_t i = 0; i < c.boxes.size(); ++i)
        for (int k = 0; k < 3; ++k)
            pal[3 * (i + 1) + k] = static_cast<uint8_t>(2 * c.boxes[i][k]);
    EXPECT_EQ(Palette(), pal);

    Bytes pixels;
    for (size_t i = 0; i < c.runs.size(); ++i)
        pixels.insert(pixels.end(), c.runs[i].count, c.run_pixels[i]);
    EXPECT_EQ(Pixels(), pixels);

    const unsigned levels = std::max<int16_t>(c.levels, 3);
    EXPECT_EQ(Descriptor(),
              pxf_layout::Descriptor(pxf_layout::Rendered(0, c.width, c.height, levels)));
    EXPECT_EQ(GetState().levels, static_cast<int16_t>(levels));
    EXPECT_EQ(CList->count, 1) << "only ScanState stays allocated";
}

INSTANTIATE_TEST_SUITE_P(, RenderColorCase, ::testing::ValuesIn(kColorCases),
                         [](const auto& info) { return std::string(info.param.name); });

Bytes Noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (uint8_t& v : b)
        v = static_cast<uint8_t>(gen());
    return b;
}

// A noisy image with smooth parts, so that the cut has both crowded and
// empty regions of the cube.
Bytes Picture(int w, int h, unsigned seed) {
    Bytes b = Noise(3 * w * h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            uint8_t* p = &b[3 * (y * w + x)];
            p[0] = static_cast<uint8_t>(x * 5);
            p[1] = static_cast<uint8_t>(y * 3 + (p[1] & 7));
            p[2] = static_cast<uint8_t>(128 + (p[2] & 31));
        }
    return b;
}

using RenderColorTest = RenderTest;

// Without dithering each pixel takes a palette colour nearest to its 5-bit
// cell (none other is nearer), and the file uses only entries 1..254.
TEST_F(RenderColorTest, PlainMappingTakesANearestColour) {
    const int w = 61, h = 47;
    const Bytes img = Picture(w, h, 3);
    WriteRaw(0, w, h, 256, img);
    ASSERT_EQ(Render(&RenderColor, 0, 0, 256), 0);
    const Bytes pal = Palette();
    const Bytes px = Pixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i) {
        ASSERT_GE(px[i], 1);
        ASSERT_LE(px[i], 254);
        const int r = img[3 * i] >> 3, g = img[3 * i + 1] >> 3, b = img[3 * i + 2] >> 3;
        auto dist = [&](int entry) {
            const int dr = pal[3 * entry] / 2 - r, dg = pal[3 * entry + 1] / 2 - g,
                      db = pal[3 * entry + 2] / 2 - b;
            return dr * dr + dg * dg + db * db;
        };
        int best = dist(1);
        for (int e = 2; e <= 254; ++e)
            best = std::min(best, dist(e));
        ASSERT_EQ(dist(px[i]), best) << "pixel " << i;
    }
    for (uint8_t v : pal)
        ASSERT_LE(v, 63);
    EXPECT_EQ(Bytes(pal.begin() + 765, pal.end()), (Bytes{63, 63, 63}));
}

struct DitherCase {
    const char* name;
    int width, height;
    int16_t levels;
};

// 100 pixels a line: a buffer holds 216 lines, a chunk 215. Heights of
// one line, one chunk, one chunk and a line, and two chunks.
// Shows a case by its name in test listings.
void PrintTo(const DitherCase& c, std::ostream* os) {
    *os << c.name;
}

const DitherCase kDitherCases[] = {
    {"OneLine", 100, 1, 256},     {"OneChunk", 100, 215, 256}, {"ChunkAndALine", 100, 216, 16},
    {"TwoChunks", 100, 430, 256}, {"ThreeColours", 7, 5, 3},   {"LevelsOf255", 9, 9, 255},
};

class RenderColorDither : public RenderTest, public ::testing::WithParamInterface<DitherCase> {};

TEST_P(RenderColorDither, MatchesReference) {
    const DitherCase& c = GetParam();
    const Bytes img = Picture(c.width, c.height, 5);
    WriteRaw(0, c.width, c.height, c.levels, img);
    ASSERT_EQ(Render(&RenderColor, 0, 1, c.levels), 0) << ::testing::PrintToString(Messages());
    const Bytes pal = Palette();
    const int searched = c.levels == 256 ? 254 : c.levels;
    EXPECT_EQ(Pixels(), render_ref::DitherColor(img, c.width, pal, searched));
    EXPECT_EQ(Descriptor(), pxf_layout::Descriptor(pxf_layout::Rendered(
                                0, c.width, c.height, static_cast<unsigned>(c.levels))));
    EXPECT_EQ(CList->count, 1) << "only ScanState stays allocated";
}

INSTANTIATE_TEST_SUITE_P(, RenderColorDither, ::testing::ValuesIn(kDitherCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A white scan dithered: (255 >> 2) + 1 = 64 clamps to 63 on every pixel
// whatever the errors, and the cube's cell (31, 31, 31) is nearest to the
// one box, (62, 62, 62).
TEST_F(RenderColorTest, DitheredWhite) {
    WriteRaw(0, 4, 3, 16, Bytes(36, 255));
    ASSERT_EQ(Render(&RenderColor, 0, 1, 16), 0);
    EXPECT_EQ(Pixels(), Bytes(12, 1));
}

TEST_F(RenderColorTest, ProgressTexts) {
    // 1000 pixels a line: histogram chunks of 9 lines, one mapping chunk.
    WriteRaw(0, 1000, 18, 16, Bytes(3 * 1000 * 18, 40));
    ASSERT_EQ(Render(&RenderColor, 0, 0, 16), 0);
    EXPECT_EQ(Progress(), (std::vector<std::string>{
                              " Pre-processing 50% complete ",
                              " Pre-processing 100% complete ",
                              "caption: Optimized Palette Reduction ",
                              " Optimizing 16 colors from 1 ",
                              " Saving image 100% complete ",
                          }));

    // One colour in each of the 64 colour cells: a "Phase" text every ten.
    Bytes img;
    for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 4; ++g)
            for (int b = 0; b < 4; ++b)
                img.insert(img.end(), {static_cast<uint8_t>(64 * r), static_cast<uint8_t>(64 * g),
                                       static_cast<uint8_t>(64 * b)});
    WriteRaw(0, 64, 1, 256, img);
    ASSERT_EQ(Render(&RenderColor, 0, 0, 256), 0);
    std::vector<std::string> phases;
    for (const std::string& t : Progress())
        if (t.rfind("Phase", 0) == 0)
            phases.push_back(t);
    EXPECT_EQ(phases, (std::vector<std::string>{"Phase 1", "Phase 2", "Phase 3", "Phase 4",
                                                "Phase 5", "Phase 6"}));

    ASSERT_EQ(Render(&RenderColor, 0, 1, 256), 0);
    std::vector<std::string> colorspace(Progress().begin() + 3, Progress().end());
    ASSERT_EQ(colorspace.size(), 33u);
    EXPECT_EQ(colorspace[0], "Processing Colorspace: 3% Complete");
    EXPECT_EQ(colorspace[31], "Processing Colorspace: 100% Complete");
    EXPECT_EQ(colorspace[32], "Processing Image...");
}

TEST_F(RenderColorTest, Refusals) {
    struct Case {
        const char* name;
        int width, height;
        size_t cut; // bytes of pixel data kept, or all
        std::string message;
    };
    const Case cases[] = {
        {"LineTooWide", 3642, 1, SIZE_MAX,
         "Cannot render lines of 3642 pixels: at most 3641 pixels a line"},
        {"ShortFile", 10, 10, 299, "Error reading temporary file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes raw =
            render_ref::RawFile(0, c.width, c.height, 16, Bytes(3 * c.width * c.height, 100));
        raw.resize(std::min(raw.size(), 960 + c.cut));
        WriteBytes(path("image.pxf"), raw);
        ASSERT_TRUE(Prepare(0, 0, 16));
        EXPECT_EQ(Run(&RenderColor), -1);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        // Before the mapping pass neither file is closed.
        EXPECT_EQ(CloseBoth(), std::make_pair(true, true));
        EXPECT_EQ(CList->count, 1);
    }
}

// The renderer reopens the raw file under the caller's handle, which DOS
// gives back as the lowest free one. When a lower handle is free the file
// would come back under another number: the render refuses.
TEST_F(RenderColorTest, ReopenNeedsTheCallersHandle) {
    WriteRaw(0, 4, 2, 16, Bytes(24, 100));
    WriteBytes(path("other.bin"), Bytes(4, 0));
    OFSTRUCT of;
    const HFILE other = OpenFile("other.bin", &of, OF_READ);
    ASSERT_NE(other, HFILE_ERROR);
    ASSERT_TRUE(Prepare(0, 0, 16));
    ASSERT_LT(other, in_);
    ASSERT_EQ(_lclose(other), 0);
    EXPECT_EQ(Run(&RenderColor), -1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error reading temporary file"});
    // Neither the caller's handle nor the freed one is left open.
    EXPECT_EQ(CloseBoth(), std::make_pair(true, false));
    EXPECT_EQ(_lclose(other), HFILE_ERROR);
}

} // namespace
