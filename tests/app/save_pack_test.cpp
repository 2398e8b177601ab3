// The pixel-packing routines, the gray table of the gray exporters and the
// PCX run-length encoder, on the small examples that show each rule.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/enc_pcx.h"
#include "save/saveas.h"
#include "testdir.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Text(const uint8_t* begin, const uint8_t* end) {
    return std::string(begin, end);
}

TEST(SavePack, BilevelRowsAreMostSignificantBitFirst) {
    // Two rows of 10 pixels; the second row starts right after the first
    // row's two bytes.
    const Bytes in = {1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    Bytes out(4, 0xEE);
    cm2bilevel(out.data(), in.data(), 10, 2, 2);
    EXPECT_EQ(out, (Bytes{0xB1, 0xC0, 0x00, 0x40}));
}

TEST(SavePack, BilevelTakesAnyNonZeroPixelAsWhite) {
    const Bytes in = {2, 0, 255, 0, 0, 0, 0, 1, 7};
    Bytes out(2);
    cm2bilevel(out.data(), in.data(), 9, 2, 1);
    EXPECT_EQ(out, (Bytes{0xA1, 0x80}));
}

// Rows of every width up to 70, a word of pixels at a time and the rest
// bit by bit: each pixel byte that is not 0 sets its bit, whatever its
// value.
TEST(SavePack, BilevelMatchesEveryPixelOfEveryWidth) {
    const uint8_t values[] = {0, 1, 0x80, 0, 0x7F, 0xFF, 0, 0, 2, 0x40};
    for (uint32_t w = 1; w <= 70; ++w) {
        const uint32_t bytes_per_row = (w + 7) / 8 + 1; // one spare byte
        Bytes in(2 * w);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = values[(i * 7 + i / 3) % sizeof values];
        Bytes out(2 * bytes_per_row, 0xEE);
        cm2bilevel(out.data(), in.data(), w, bytes_per_row, 2);
        Bytes want(2 * bytes_per_row, 0);
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t k = 0; k < w; ++k)
                if (in[r * w + k] != 0)
                    want[r * bytes_per_row + k / 8] |= static_cast<uint8_t>(0x80 >> (k % 8));
        EXPECT_EQ(out, want) << "width " << w;
    }
}

TEST(SavePack, TargaColourPixels) {
    Bytes palette(768);
    palette[3 * 9] = 63; // entry 9 = (63, 0, 32)
    palette[3 * 9 + 2] = 32;
    const Bytes idx = {9};
    Bytes word(2), triplet(3);
    fmt_tga24(word.data(), idx.data(), 1, palette.data(), 0);
    fmt_tga24(triplet.data(), idx.data(), 1, palette.data(), 1);
    EXPECT_EQ(word, (Bytes{0x10, 0x7C}));
    EXPECT_EQ(triplet, (Bytes{0x80, 0x00, 0xFC}));
}

// Every palette entry as a 16-bit word and as blue, green, red.
TEST(SavePack, TargaColourPixelsOfEveryEntry) {
    Bytes palette(768);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<uint8_t>((i * 37 + i / 3) % 64);
    Bytes idx(256);
    for (unsigned i = 0; i < 256; ++i)
        idx[i] = static_cast<uint8_t>(255 - i);
    Bytes words(512), triplets(768);
    fmt_tga24(words.data(), idx.data(), 256, palette.data(), 0);
    fmt_tga24(triplets.data(), idx.data(), 256, palette.data(), 1);
    for (unsigned i = 0; i < 256; ++i) {
        const uint8_t* e = &palette[3 * idx[i]];
        const unsigned word = e[2] / 2 + (e[1] / 2) * 32 + (e[0] / 2) * 1024;
        EXPECT_EQ(words[2 * i] | words[2 * i + 1] << 8, word) << "entry " << unsigned(idx[i]);
        EXPECT_EQ(Bytes(&triplets[3 * i], &triplets[3 * i + 3]),
                  (Bytes{uint8_t(e[2] * 4), uint8_t(e[1] * 4), uint8_t(e[0] * 4)}))
            << "entry " << unsigned(idx[i]);
    }
}

TEST(SavePack, TargaTrueColourPixels) {
    Bytes rgb = {255, 128, 0, 8, 16, 24};
    Bytes words(4);
    fmt_rgbtga24(words.data(), rgb.data(), 6, 0);
    EXPECT_EQ(words, (Bytes{0x00, 0x7E, 0x43, 0x04}));
    fmt_rgbtga24(rgb.data(), rgb.data(), 6, 1); // in place
    EXPECT_EQ(rgb, (Bytes{0, 128, 255, 24, 16, 8}));
}

TEST(SavePack, EpsColourLinesPerComponent) {
    Bytes palette(768);
    palette[15] = 63; // entry 5 = (63, 32, 0)
    palette[16] = 32;
    palette[3 * 7 + 2] = 1; // entry 7 = (0, 0, 1)
    const Bytes idx = {5, 7};
    Bytes out(64);
    const uint8_t* end = fmt_eps_clr(out.data(), idx.data(), 2, palette.data());
    EXPECT_EQ(Text(out.data(), end), "FC00\r\n8000\r\n0004\r\n");
}

TEST(SavePack, EpsGrayLineThroughTable) {
    Bytes table(256);
    table[3] = 0xAB;
    table[4] = 0x0F;
    const Bytes idx = {3, 4, 0};
    Bytes out(16);
    const uint8_t* end = fmt_eps_gray(out.data(), idx.data(), 3, table.data());
    EXPECT_EQ(Text(out.data(), end), "AB0F00\r\n");
}

TEST(SavePack, EpsTrueColourRowsOfThreeLines) {
    const Bytes rgb = {0x12, 0x34, 0x56, 0xFF, 0x00, 0x9A, 1, 2, 3, 4, 5, 6};
    Bytes out(64);
    const uint8_t* end = fmt_rgb_eps(out.data(), rgb.data(), 2, 2);
    EXPECT_EQ(Text(out.data(), end), "12FF\r\n3400\r\n569A\r\n0104\r\n0205\r\n0306\r\n");
}

// The gray table: luminance on the 8-bit scale, or for a gray image of more
// than 64 levels its palette value scaled to 256 levels.
struct GrayCase {
    const char* name;
    int16_t long_gray;
    int levels;
    unsigned index, r, g, b;
    unsigned expected;
};

class SaveGrayTable : public ::testing::TestWithParam<GrayCase> {};

TEST_P(SaveGrayTable, Entry) {
    const GrayCase& c = GetParam();
    Bytes palette(768, 63);
    palette[3 * c.index] = static_cast<uint8_t>(c.r);
    palette[3 * c.index + 1] = static_cast<uint8_t>(c.g);
    palette[3 * c.index + 2] = static_cast<uint8_t>(c.b);
    Bytes table(257, 0xEE); // one byte past the table
    IsLongGray = c.long_gray;
    build_gray_table(table.data(), palette.data(), c.levels);
    IsLongGray = 0;
    EXPECT_EQ(table[c.index], c.expected);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[256], 0xEE) << "the table has 256 entries";
}

INSTANTIATE_TEST_SUITE_P(
    , SaveGrayTable,
    ::testing::Values(GrayCase{"Gray16Level15", 0, 16, 15, 60, 60, 60, 240},
                      GrayCase{"Gray16Level1", 0, 16, 1, 4, 4, 4, 16},
                      GrayCase{"ColourRed", 0, 256, 7, 63, 0, 0, 75},
                      GrayCase{"AboveLevelsIsZero", 0, 16, 17, 63, 63, 63, 0},
                      GrayCase{"LongGrayScaled", 1, 128, 100, 100, 100, 100, 200},
                      GrayCase{"LongGray100Levels", 1, 100, 50, 50, 50, 50, 128},
                      GrayCase{"LongGray256Top", 1, 256, 255, 255, 255, 255, 255}),
    [](const auto& info) { return std::string(info.param.name); });

// The encoder's runs, on the bytes of one line.
struct RunCase {
    const char* name;
    Bytes line;
    Bytes encoded;
};

class SavePcxRuns : public TestDir, public ::testing::WithParamInterface<RunCase> {};

TEST_P(SavePcxRuns, EncodesLine) {
    const RunCase& c = GetParam();
    Bytes out(16384);
    pcx_buf_count = 0;
    ASSERT_EQ(enc_pcx(c.line.data(), static_cast<uint32_t>(c.line.size()), HFILE_ERROR, out.data()),
              1);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + pcx_buf_count), c.encoded);
}

INSTANTIATE_TEST_SUITE_P(
    , SavePcxRuns,
    ::testing::Values(RunCase{"HundredSevens", Bytes(100, 7), {0xFF, 0x07, 0xE5, 0x07}},
                      RunCase{"SingleHighByte", {0xC5}, {0xC1, 0xC5}},
                      RunCase{"SingleLowByte", {0x3F}, {0x3F}},
                      RunCase{"PairOfLowBytes", {0x3F, 0x3F}, {0xC2, 0x3F}},
                      RunCase{"Mixed", {1, 2, 2, 0xC0, 3}, {1, 0xC2, 2, 0xC1, 0xC0, 3}},
                      RunCase{"RunOf63Then1", Bytes(64, 0xD0), {0xFF, 0xD0, 0xC1, 0xD0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The runs as the rule reads: at most 63 long, a single byte below 0xC0 as
// itself, anything else as a count and the byte.
Bytes PcxRule(const Bytes& line) {
    Bytes out;
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        while (run < 63 && i + run < line.size() && line[i + run] == line[i])
            ++run;
        if (run != 1 || line[i] >= 0xC0)
            out.push_back(static_cast<uint8_t>(0xC0 + run));
        out.push_back(line[i]);
        i += run;
    }
    return out;
}

// Runs of every length up to 130, of bytes on both sides of 0xC0, starting
// anywhere in a word or a 64-byte block, in lines of every length up to
// 300.
TEST(SavePack, PcxRunsOfEveryLengthAndPlace) {
    const uint8_t values[] = {0x3F, 0xC5, 0x00, 0xFF, 0xBF, 0xC0};
    Bytes line;
    for (unsigned k = 0; line.size() < 300; ++k)
        line.insert(line.end(), 1 + k * 37 % 130, values[k % sizeof values]);
    Bytes out(1024);
    for (size_t length = 1; length <= 300; ++length) {
        const Bytes part(line.begin(), line.begin() + static_cast<long>(length));
        pcx_buf_count = 0;
        ASSERT_EQ(enc_pcx(part.data(), static_cast<uint32_t>(length), HFILE_ERROR, out.data()), 1);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + pcx_buf_count), PcxRule(part))
            << "length " << length;
    }
}

// Once more than 8000 bytes are gathered they are written and gathering
// starts again; a failed write fails the line.
using SavePcxFlush = TestDir;

TEST_F(SavePcxFlush, WritesBlocksPast8000Bytes) {
    Bytes line(4000);
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<uint8_t>(0xC0 + i % 2); // 2 bytes each
    Bytes out(16384);
    const HFILE fh = _lcreat("runs.pcx", 0);
    ASSERT_NE(fh, HFILE_ERROR);
    pcx_buf_count = 0;
    ASSERT_EQ(enc_pcx(line.data(), 4000, fh, out.data()), 1);
    EXPECT_EQ(pcx_buf_count, 8000u) << "8000 bytes are not yet more than 8000";
    EXPECT_EQ(_llseek(fh, 0, 1), 0);
    ASSERT_EQ(enc_pcx(line.data(), 4000, fh, out.data()), 1);
    EXPECT_EQ(pcx_buf_count, 0u);
    EXPECT_EQ(_llseek(fh, 0, 1), 16000);
    ASSERT_EQ(enc_pcx(line.data(), 10, fh, out.data()), 1);
    ASSERT_EQ(pcxbuf_flush(fh, out.data()), 1);
    EXPECT_EQ(_llseek(fh, 0, 1), 16020);
    ASSERT_EQ(_lclose(fh), 0);

    // The handle is closed now: the block write fails and so does the line.
    ASSERT_EQ(enc_pcx(line.data(), 4000, fh, out.data()), 1);
    EXPECT_EQ(enc_pcx(line.data(), 4000, fh, out.data()), 0);
    EXPECT_EQ(pcx_buf_count, 0u);
}

} // namespace
