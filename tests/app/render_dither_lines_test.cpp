// The dithering kernels over line counts and widths that take each of their
// paths (lines in pairs and a last line alone, lines of one and two pixels,
// chunks of any number of lines, both layouts of colour lines, one call
// after another with other widths and palettes) against the plainly written
// references of render_reference.h; and the eight-blue nearest-colour
// search against the one-colour search.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "render/rendmath.h"
#include "render_reference.h"

namespace {

using render_ref::Bytes;

Bytes Noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (uint8_t& v : b)
        v = static_cast<uint8_t>(gen());
    return b;
}

Bytes Clamp() {
    Bytes c(256);
    BuildClampTable(c.data());
    return c;
}

// A palette of n 6-bit colours at positions 0..n-1 (63 after them), its
// file form (black, the 254 positions, white) and its colour table.
struct Palette {
    int n;
    Bytes r, g, b, file, table;

    explicit Palette(const Bytes& colours)
        : n(static_cast<int>(colours.size() / 3)), r(256, 63), g(256, 63), b(256, 63),
          file(768, 63), table(32768) {
        for (int i = 0; i < n; ++i) {
            r[i] = colours[3 * i];
            g[i] = colours[3 * i + 1];
            b[i] = colours[3 * i + 2];
        }
        file[0] = file[1] = file[2] = 0;
        for (int i = 0; i < 254; ++i) {
            file[3 * (i + 1)] = r[i];
            file[3 * (i + 1) + 1] = g[i];
            file[3 * (i + 1) + 2] = b[i];
        }
        for (int c = 0; c < 32768; ++c)
            table[c] = static_cast<uint8_t>(
                render_ref::Nearest(2 * (c >> 10), 2 * ((c >> 5) & 31), 2 * (c & 31), file, n) - 1);
    }
};

// The eight corners of the 6-bit cube; and 20 colours of the 5-bit scale
// doubled, one of them twice, so that ties reach the table.
const Palette& Corners() {
    static const Palette p(
        {0, 0, 0, 0, 0, 63, 0, 63, 0, 0, 63, 63, 63, 0, 0, 63, 0, 63, 63, 63, 0, 63, 63, 63});
    return p;
}
const Palette& Scattered() {
    static const Palette p([] {
        Bytes c = Noise(60, 3);
        for (uint8_t& v : c)
            v = static_cast<uint8_t>(2 * (v % 32));
        std::copy(c.begin(), c.begin() + 3, c.begin() + 30);
        return c;
    }());
    return p;
}

// A line of triplets as a red, a green and a blue plane.
Bytes ToPlanes(const Bytes& line) {
    const size_t w = line.size() / 3;
    Bytes planes(line.size());
    for (size_t x = 0; x < w; ++x)
        for (size_t k = 0; k < 3; ++k)
            planes[k * w + x] = line[3 * x + k];
    return planes;
}

// The colour kernel as the dithered colour pass runs it: a white line in
// front of the first chunk, chunks of chunk_lines lines, the error rows
// kept from one call to the next.
Bytes DitherColorChunks(const Bytes& triplets, int width, int chunk_lines, bool planes,
                        const Palette& p) {
    const Bytes clamp = Clamp();
    const uint32_t row = 3 * width + 3;
    std::vector<int8_t> err(2 * row, 0);
    const size_t lines = triplets.size() / (3 * width);
    Bytes out;
    for (size_t line = 0; line < lines; line += chunk_lines) {
        const size_t n = std::min<size_t>(chunk_lines, lines - line);
        const bool first = line == 0;
        Bytes buf(first ? Bytes(3 * width, 255) : Bytes());
        for (size_t i = line; i < line + n; ++i) {
            const Bytes one(triplets.begin() + i * 3 * width,
                            triplets.begin() + (i + 1) * 3 * width);
            const Bytes laid = planes ? ToPlanes(one) : one;
            buf.insert(buf.end(), laid.begin(), laid.end());
        }
        const uint32_t count = static_cast<uint32_t>(n + (first ? 1 : 0));
        const auto kernel = planes ? &dither_fscolor_planes : &dither_fscolor;
        EXPECT_EQ(kernel(buf.data(), err.data(), static_cast<uint16_t>(width), count, row,
                         clamp.data(), p.table.data(), p.r.data(), p.g.data(), p.b.data()),
                  0);
        const size_t skip = first ? width : 0;
        out.insert(out.end(), buf.begin() + skip, buf.begin() + skip + n * width);
    }
    return out;
}

// Runs dither_fsgray over an image in chunks of the given lines, the error
// buffer kept between the calls.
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

struct LinesCase {
    int width, height, chunk_lines;
    bool planes;
    const Palette& (*palette)();
};

// In this order, so that each call follows one of another width or
// palette. Chunks of an even number of lines end with a line alone, since
// the first chunk has the white line in front.
const LinesCase kColorCases[] = {
    {19, 9, 4, false, &Corners},  {19, 9, 9, true, &Scattered}, {8, 7, 3, true, &Corners},
    {3, 6, 2, false, &Scattered}, {2, 5, 1, true, &Scattered},  {2, 4, 4, false, &Corners},
    {1, 6, 5, true, &Scattered},  {1, 3, 1, false, &Corners},   {5, 8, 2, true, &Scattered},
};

TEST(RenderDitherLines, ColourMatchesReference) {
    for (const LinesCase& c : kColorCases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", chunks of "
                                          << c.chunk_lines << (c.planes ? ", planes" : ""));
        const Palette& p = c.palette();
        const Bytes img = Noise(3 * c.width * c.height, c.width * 31 + c.height);
        EXPECT_EQ(DitherColorChunks(img, c.width, c.chunk_lines, c.planes, p),
                  render_ref::DitherColor(img, c.width, p.file, p.n));
    }
}

// A line wider than the kernel holds is refused before anything changes.
TEST(RenderDitherLines, ColourLinesBeyondTheWidestAreRefused) {
    const Palette& p = Corners();
    const Bytes clamp = Clamp();
    const int w = DITHER_MAX_WIDTH + 1;
    for (const auto kernel : {&dither_fscolor, &dither_fscolor_planes}) {
        Bytes buf(3 * w, 100);
        std::vector<int8_t> err(2 * (3 * w + 3), 5);
        EXPECT_EQ(kernel(buf.data(), err.data(), static_cast<uint16_t>(w), 1, 3 * w + 3,
                         clamp.data(), p.table.data(), p.r.data(), p.g.data(), p.b.data()),
                  -1);
        EXPECT_EQ(buf, Bytes(3 * w, 100));
        EXPECT_EQ(err, std::vector<int8_t>(2 * (3 * w + 3), 5));
    }
}

TEST(RenderDitherLines, GrayMatchesReference) {
    const struct {
        int width, height, chunk_lines;
    } cases[] = {{5, 7, 2}, {3, 5, 5}, {2, 6, 4}, {2, 3, 1}, {1, 5, 2}, {1, 4, 4}, {4, 9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << ", chunks of " << c.chunk_lines);
        const Bytes img = Noise(c.width * c.height, c.width * 17 + c.height);
        EXPECT_EQ(DitherGrayChunks(img, c.width, c.chunk_lines),
                  render_ref::DitherGray(img, c.width));
    }
}

// Every blue of the eight gets what find_closesta gives it, ties included
// (the palette holds each colour twice), for lists of one to 254 colours.
TEST(RenderDitherLines, EightBluesAsOne) {
    FillSquares();
    Bytes pal = Noise(768, 9);
    for (uint8_t& v : pal)
        v = static_cast<uint8_t>(v % 64);
    std::copy(pal.begin() + 3, pal.begin() + 384, pal.begin() + 384);
    for (int count : {1, 2, 17, 130, 254}) {
        for (int r = 0; r < 64; r += 9)
            for (int g = 0; g < 64; g += 7)
                for (int b = 0; b <= 56; b += 8) {
                    int found[8];
                    find_closest8(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                  static_cast<uint8_t>(b), pal.data(), squares, count, found);
                    for (int k = 0; k < 8; ++k)
                        ASSERT_EQ(found[k],
                                  find_closesta(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                                static_cast<uint8_t>(b + k), pal.data(), squares,
                                                count))
                            << count << " colours, (" << r << ", " << g << ", " << b + k << ")";
                }
    }
}

} // namespace
