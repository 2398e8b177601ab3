// Gray rendering: dithering a gray scan to black and white against the
// plainly written reference over chunk boundaries, and optimised gray
// through the level map.
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/rendg.h"
#include "render/rendog.h"
#include "render_fixture.h"

namespace {

using render_ref::Bytes;

Bytes Noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (uint8_t& v : b)
        v = static_cast<uint8_t>(gen());
    return b;
}

Bytes BlackAndWhitePalette() {
    Bytes pal(768, 63);
    pal[0] = pal[1] = pal[2] = 0;
    return pal;
}

struct GrayCase {
    const char* name;
    int width, height;
};

// 100 pixels a line: chunks of 327 lines. 20000 pixels a line: chunks of
// one line, and two error rows larger than the usual 32768-byte buffer.
// Shows a case by its name in test listings.
void PrintTo(const GrayCase& c, std::ostream* os) {
    *os << c.name;
}

const GrayCase kGrayCases[] = {
    {"FewLines", 100, 5},    {"OneChunk", 100, 327},
    {"TwoChunks", 100, 654}, {"TwoChunksAndALine", 100, 655},
    {"WideLines", 20000, 3},
};

class RenderGrayDither : public RenderTest, public ::testing::WithParamInterface<GrayCase> {};

TEST_P(RenderGrayDither, MatchesReference) {
    const GrayCase& c = GetParam();
    const Bytes img = Noise(static_cast<size_t>(c.width) * c.height, 13);
    WriteRaw(1, c.width, c.height, 256, img);
    ASSERT_EQ(Render(&RenderGray, 1, 1, 256), 0) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Pixels(), render_ref::DitherGray(img, c.width));
    // A black-and-white image of 2 levels, whatever the scan's shades.
    EXPECT_EQ(Descriptor(), pxf_layout::Descriptor(pxf_layout::Rendered(3, c.width, c.height, 2)));
    EXPECT_EQ(Palette(), BlackAndWhitePalette());
    EXPECT_EQ(Progress(), std::vector<std::string>{"Dithering image to Black and White"});
    EXPECT_EQ(CList->count, 1) << "only ScanState stays allocated";
}

INSTANTIATE_TEST_SUITE_P(, RenderGrayDither, ::testing::ValuesIn(kGrayCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RenderGrayTest = RenderTest;

TEST_F(RenderGrayTest, UniformImages) {
    struct Case {
        uint8_t value;
        uint8_t first, second; // the first two pixels of the image
    };
    // 128: white with an error of -31, of which -14 reaches the second
    // pixel (18: black). 252..255 and 0..3 leave no error.
    const Case cases[] = {{128, 1, 0}, {252, 1, 1}, {255, 1, 1}, {0, 0, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        WriteRaw(1, 8, 4, 16, Bytes(32, c.value));
        ASSERT_EQ(Render(&RenderGray, 1, 1, 16), 0);
        const Bytes px = Pixels();
        ASSERT_EQ(px.size(), 32u);
        EXPECT_EQ(px[0], c.first);
        EXPECT_EQ(px[1], c.second);
        if (c.value >= 252 || c.value <= 3) {
            EXPECT_EQ(px, Bytes(32, c.value >= 252 ? 1 : 0));
        }
    }
}

// A gray scan without dithering and a black-and-white scan are copied by
// the scan itself: the renderer only finishes the file.
TEST_F(RenderGrayTest, NothingToDither) {
    struct Case {
        int16_t mode, dither;
        unsigned image_class, levels;
    };
    for (const Case& c : {Case{1, 0, 1, 16}, Case{3, 0, 3, 2}, Case{3, 1, 3, 2}}) {
        SCOPED_TRACE(c.mode * 10 + c.dither);
        WriteRaw(c.mode, 4, 2, 16, Bytes(8, 1));
        ASSERT_TRUE(Prepare(c.mode, c.dither, 16));
        EXPECT_EQ(Run(&RenderGray), 0);
        // The output is closed, the input stays open.
        EXPECT_EQ(CloseBoth(), std::make_pair(false, true));
        EXPECT_EQ(Output().size(), 960u);
        EXPECT_EQ(Descriptor(),
                  pxf_layout::Descriptor(pxf_layout::Rendered(c.image_class, 4, 2, c.levels)));
    }
}

TEST_F(RenderGrayTest, Refusals) {
    struct Case {
        const char* name;
        int width, height;
        size_t data;
        std::string message;
    };
    const Case cases[] = {
        {"LineTooWide", 32769, 1, 32769,
         "Cannot render lines of 32769 pixels: at most 32768 pixels a line"},
        {"ShortFile", 10, 10, 99, "Error reading temporary file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes raw = render_ref::RawFile(1, c.width, c.height, 16, Bytes(c.data, 100));
        WriteBytes(path("image.pxf"), raw);
        ASSERT_TRUE(Prepare(1, 1, 16));
        EXPECT_EQ(Run(&RenderGray), -1);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(CloseBoth(), std::make_pair(true, true));
        EXPECT_EQ(CList->count, 1);
    }
}

// Every gray level (v, v, v) has the luminance v; colours by their 30, 59
// and 11 percent, truncated.
Bytes LuminanceImage() {
    Bytes img;
    for (int v = 0; v < 256; ++v)
        img.insert(img.end(),
                   {static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)});
    const uint8_t colours[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3};
    img.insert(img.end(), std::begin(colours), std::end(colours));
    return img;
}
const uint8_t kColourLuminance[] = {76, 150, 28, 1};

TEST_F(RenderGrayTest, OptimisedGrayLevels) {
    struct Case {
        int16_t levels;
        bool planar;
    };
    for (const Case& c : {Case{256, true}, Case{2, true}, Case{16, false}}) {
        SCOPED_TRACE(c.levels);
        WriteRaw(2, 260, 1, c.levels, LuminanceImage(), c.planar);
        ASSERT_EQ(Render(&RenderOptGray, 2, 0, c.levels), 0)
            << ::testing::PrintToString(Messages());
        // The level of luminance y is y / (256 / levels): the identity for
        // 256 levels, the top bit for 2.
        const int step = 256 / c.levels;
        Bytes want;
        for (int v = 0; v < 256; ++v)
            want.push_back(static_cast<uint8_t>(v / step));
        for (uint8_t y : kColourLuminance)
            want.push_back(static_cast<uint8_t>(y / step));
        EXPECT_EQ(Pixels(), want);
        EXPECT_EQ(Descriptor(), pxf_layout::Descriptor(pxf_layout::Rendered(
                                    1, 260, 1, static_cast<unsigned>(c.levels))));
        EXPECT_EQ(Progress(), std::vector<std::string>{"Grayscale Optimization: 100% complete"});
    }
}

// 100 pixels a line: chunks of 216 lines; 433 lines take three, the last
// of one line.
TEST_F(RenderGrayTest, OptimisedGrayChunks) {
    const int w = 100, h = 433;
    const Bytes img = Noise(3 * w * h, 17);
    WriteRaw(2, w, h, 64, img);
    ASSERT_EQ(Render(&RenderOptGray, 2, 0, 64), 0);
    Bytes want;
    for (int i = 0; i < w * h; ++i)
        want.push_back(static_cast<uint8_t>(
            (30 * img[3 * i] + 59 * img[3 * i + 1] + 11 * img[3 * i + 2]) / 100 / 4));
    EXPECT_EQ(Pixels(), want);
    EXPECT_EQ(Progress(), (std::vector<std::string>{"Grayscale Optimization: 50% complete",
                                                    "Grayscale Optimization: 100% complete",
                                                    "Grayscale Optimization: 100% complete"}));
}

TEST_F(RenderGrayTest, OptimisedGrayShortFile) {
    Bytes raw = render_ref::RawFile(2, 10, 10, 16, Bytes(299, 100));
    WriteBytes(path("image.pxf"), raw);
    ASSERT_TRUE(Prepare(2, 0, 16));
    EXPECT_EQ(Run(&RenderOptGray), -1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error reading temporary file"});
    EXPECT_EQ(CloseBoth(), std::make_pair(true, true));
    EXPECT_EQ(CList->count, 1);
    EXPECT_EQ(GlobalFlags(hScanState) & GMEM_LOCKCOUNT, 0u);
}

} // namespace
