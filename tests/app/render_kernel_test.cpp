// The renderers' pixel kernels against hand-worked values and against the
// plainly written references of render_reference.h.
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "render/dithbayr.h"
#include "render/rendmath.h"
#include "render/uniqua16.h"
#include "render_reference.h"

namespace {

using render_ref::Bytes;

Bytes Clamp() {
    Bytes c(256);
    BuildClampTable(c.data());
    return c;
}

Bytes Noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (uint8_t& v : b)
        v = static_cast<uint8_t>(gen());
    return b;
}

// Runs dither_fsgray over an image split into chunks of the given lines,
// the error buffer kept between the calls as the gray renderer keeps it.
Bytes DitherGrayChunks(Bytes img, int width, int chunk_lines) {
    const Bytes clamp = Clamp();
    std::vector<int8_t> err(2 * (width + 3), 0);
    const size_t lines = img.size() / width;
    for (size_t line = 0; line < lines; line += chunk_lines) {
        const size_t n = std::min<size_t>(chunk_lines, lines - line);
        dither_fsgray(img.data() + line * width, err.data(), static_cast<uint16_t>(width),
                      static_cast<uint32_t>(n), width + 3, clamp.data());
    }
    return img;
}

TEST(RenderKernel, GrayDitherUniformImages) {
    struct Case {
        uint8_t value;
        Bytes first_line; // of a 4 x 2 image
    };
    const Case cases[] = {
        // (128 >> 2) = 32 gives white and an error of -31, of which
        // floor(-217 / 16) = -14 reaches the next pixel: 18 is black.
        {128, {1, 0, 1, 0}}, {252, {1, 1, 1, 1}}, {255, {1, 1, 1, 1}},
        {0, {0, 0, 0, 0}},   {3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        const Bytes out = DitherGrayChunks(Bytes(8, c.value), 4, 2);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), c.first_line);
        EXPECT_EQ(out, render_ref::DitherGray(Bytes(8, c.value), 4));
    }
}

// 32 is the lowest working value that gives white.
TEST(RenderKernel, GrayDitherThreshold) {
    EXPECT_EQ(DitherGrayChunks(Bytes{128}, 1, 1), Bytes{1});
    EXPECT_EQ(DitherGrayChunks(Bytes{127}, 1, 1), Bytes{0});
}

// The shares of one pixel's error, read back from the error row: pixel 0
// of a line of 3 gives -31 at x = 0 (no below-left neighbour), the last
// pixel hands on only below and below left, and nothing wraps into the
// next line's first pixel.
TEST(RenderKernel, GrayDitherEdgeShares) {
    const Bytes clamp = Clamp();
    std::vector<int8_t> err(2 * 6, 0);
    Bytes line = {128, 0, 128};
    dither_fsgray(line.data(), err.data(), 3, 1, 6, clamp.data());
    // x = 0: q 32, white, e = -31: below -10, below right -2 and the rest
    // +1 (the four shares are -10, -14, -2, -6), carry -14.
    // x = 1: 0 - 14 = -14 wraps to 242, clamps to 0: black, e = 0.
    // x = 2: q 32, white, e = -31: below -10, below left -6; the rest and
    // the below-right share are not handed on.
    EXPECT_EQ(line, (Bytes{1, 0, 1}));
    const std::vector<int8_t> next_row = {-10, -1 - 6, -10, 0, 0, 0};
    EXPECT_EQ(std::vector<int8_t>(err.begin() + 6, err.end()), next_row);
}

TEST(RenderKernel, GrayDitherMatchesReferenceAcrossChunks) {
    const int width = 37;
    const Bytes img = Noise(width * 23, 7);
    const Bytes want = render_ref::DitherGray(img, width);
    for (int chunk : {1, 5, 23}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(DitherGrayChunks(img, width, chunk), want);
    }
}

// A colour table and palette for the colour kernel: eight colours, the
// corners of the 6-bit cube, each cell mapped to its nearest corner.
struct CornerPalette {
    Bytes r, g, b, table, file;
    CornerPalette() : r(256, 63), g(256, 63), b(256, 63), table(32768), file(768, 63) {
        for (int i = 0; i < 8; ++i) {
            r[i] = i & 4 ? 63 : 0;
            g[i] = i & 2 ? 63 : 0;
            b[i] = i & 1 ? 63 : 0;
        }
        file[0] = file[1] = file[2] = 0;
        for (int i = 0; i < 254; ++i) {
            file[3 * (i + 1)] = r[i];
            file[3 * (i + 1) + 1] = g[i];
            file[3 * (i + 1) + 2] = b[i];
        }
        for (int c = 0; c < 32768; ++c)
            table[c] = static_cast<uint8_t>(
                render_ref::Nearest(2 * (c >> 10), 2 * ((c >> 5) & 31), 2 * (c & 31), file, 8) - 1);
    }
};

// The colour kernel with a white line in front, over chunks of the given
// lines, as the dithered colour pass runs it.
Bytes DitherColorChunks(const Bytes& triplets, int width, int chunk_lines, const CornerPalette& p) {
    const Bytes clamp = Clamp();
    const uint32_t row = 3 * width + 3;
    std::vector<int8_t> err(2 * row, 0);
    const size_t lines = triplets.size() / (3 * width);
    Bytes out;
    for (size_t line = 0; line < lines; line += chunk_lines) {
        const size_t n = std::min<size_t>(chunk_lines, lines - line);
        const bool first = line == 0;
        Bytes buf(first ? Bytes(3 * width, 255) : Bytes());
        buf.insert(buf.end(), triplets.begin() + line * 3 * width,
                   triplets.begin() + (line + n) * 3 * width);
        const uint32_t count = static_cast<uint32_t>(n + (first ? 1 : 0));
        dither_fscolor(buf.data(), err.data(), static_cast<uint16_t>(width), count, row,
                       clamp.data(), p.table.data(), p.r.data(), p.g.data(), p.b.data());
        const size_t skip = first ? width : 0;
        out.insert(out.end(), buf.begin() + skip, buf.begin() + skip + n * width);
    }
    return out;
}

TEST(RenderKernel, ColorDitherMatchesReferenceAcrossChunks) {
    const CornerPalette p;
    const int width = 19;
    const Bytes img = Noise(3 * width * 17, 11);
    const Bytes want = render_ref::DitherColor(img, width, p.file, 8);
    for (int chunk : {1, 4, 17}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(DitherColorChunks(img, width, chunk, p), want);
    }
}

// (255 >> 2) + 1 = 64 clamps to 63: white stays white with no error.
TEST(RenderKernel, ColorDitherPureWhite) {
    const CornerPalette p;
    EXPECT_EQ(DitherColorChunks(Bytes(3 * 4 * 3, 255), 4, 2, p), Bytes(12, 8));
}

TEST(RenderKernel, FindClosestTiesGoToTheLowerPosition) {
    FillSquares();
    // Positions 1..3: (10, 0, 0), (14, 0, 0), (12, 2, 0). (12, 0, 0) is 4
    // from each of the first two and 4 from the third.
    const Bytes pal = {0, 0, 0, 10, 0, 0, 14, 0, 0, 12, 2, 0};
    EXPECT_EQ(find_closesta(12, 0, 0, pal.data(), squares, 3), 1);
    EXPECT_EQ(find_closesta(13, 0, 0, pal.data(), squares, 3), 2);
    EXPECT_EQ(find_closesta(12, 2, 0, pal.data(), squares, 3), 3);
    // Only the positions up to count are searched; position 0 never is.
    EXPECT_EQ(find_closesta(0, 0, 0, pal.data(), squares, 1), 1);
}

TEST(RenderKernel, QuantizeLineAndLuminance) {
    Bytes table(32768);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i * 7);
    Bytes line = {0, 0, 0, 255, 255, 255, 8, 16, 24, 7, 15, 23};
    quantize_line(line.data(), table.data(), 4, 1, 3);
    const int cells[] = {0, 32767, 1 * 1024 + 2 * 32 + 3, 0 * 1024 + 1 * 32 + 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line[i], static_cast<uint8_t>(table[cells[i]] + 1)) << i;

    Bytes ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<uint8_t>(255 - i);
    Bytes gray = {255, 255, 255, 1, 1, 1, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100};
    process_opgray(gray.data(), ramp.data(), 6);
    // (30 x 100) / 100 = 30, (59 x 100) / 100 = 59, 11.
    EXPECT_EQ(Bytes(gray.begin(), gray.begin() + 6),
              (Bytes{0, 254, 255, 255 - 30, 255 - 59, 255 - 11}));
}

// The Bayer matrix built by its recursion M(2n) = (4M, 4M + 2; 4M + 3,
// 4M + 1), independently of the table.
std::vector<std::vector<int>> Bayer8() {
    std::vector<std::vector<int>> m = {{0}};
    for (int n = 1; n < 8; n *= 2) {
        std::vector<std::vector<int>> next(2 * n, std::vector<int>(2 * n));
        const int add[2][2] = {{0, 2}, {3, 1}};
        for (int i = 0; i < 2 * n; ++i)
            for (int j = 0; j < 2 * n; ++j)
                next[i][j] = 4 * m[i % n][j % n] + add[i / n][j / n];
        m = next;
    }
    return m;
}

TEST(RenderKernel, BayerDither) {
    const auto bayer = Bayer8();
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            ASSERT_EQ(Pattern[i][j], bayer[i][j]) << i << "," << j;

    // 0 never sets a bit; 63 sets it except under the threshold 63, which
    // is at row 7 (x mod 8 = 7), column 0 (line mod 8 = 0).
    const int width = 16, lines = 9;
    Bytes zero(3 * width * lines, 0), full(3 * width * lines, 255);
    Bytes out(width * lines);
    DitherBayerA(out.data(), zero.data(), 3 * width, lines, 0);
    EXPECT_EQ(out, Bytes(width * lines, 0));
    for (int y0 : {0, 5}) {
        DitherBayerA(out.data(), full.data(), 3 * width, lines, static_cast<uint16_t>(y0));
        for (int y = 0; y < lines; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(out[y * width + x], (x % 8 == 7 && (y + y0) % 8 == 0) ? 0 : 7)
                    << x << "," << y << " from line " << y0;
    }

    // The matrix row is chosen by the column: red 132 >> 2 = 33 is above
    // the thresholds 0 at (0, 0) and 32 at (0, 1), not above 48 at (1, 0).
    Bytes px = {132, 0, 0, 132, 0, 0, 132, 0, 0, 0, 0, 255};
    Bytes two(4);
    DitherBayerA(two.data(), px.data(), 6, 2, 0);
    EXPECT_EQ(two, (Bytes{4, 0, 4, 1}));
}

TEST(RenderKernel, UniformReduction) {
    Bytes px = {128, 127, 255, 127, 128, 0, 0, 0, 0, 255, 255, 255};
    Bytes out(4);
    UniformQuant16A(out.data(), px.data(), 6, 2);
    EXPECT_EQ(out, (Bytes{5, 2, 0, 7}));
}

} // namespace
