// The size reply is the scanner's word: widths the line buffer of 2700
// bytes cannot take are refused before the first line, widths at the
// limit are scanned whole; and surplus bytes behind a line reply are
// reported and left unread.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_scanner.h"
#include "pxf_layout.h"
#include "scan_reference.h"
#include "serscan_process.h"
#include "testdir.h"

namespace {

using scan_ref::Args;

// left, width, top, height, mode, res, gamma, levels, speed, port, positive, threshold
// The frame is what the program sends; the fake answers with its own size.
const Args kColour = {0, 200, 0, 320, 0, 2, 0, 256, 1, 0, 1, 128};
const Args kGray = {0, 200, 0, 320, 1, 2, 0, 256, 1, 0, 1, 128};
const Args kPrescan = {0, 200, 0, 320, 4, 2, 0, 256, 1, 0, 1, 128};
const Args kBW = {0, 200, 0, 320, 3, 2, 0, 2, 1, 0, 1, 128};

struct SizeCase {
    const char* name;
    Args args;
    uint16_t width;
    bool fits;
    const char* max; // the limit the refusal names
};

const SizeCase kSizeCases[] = {
    {"Colour900", kColour, 900, true, ""},
    {"Colour901", kColour, 901, false, "900"},
    {"Gray2695", kGray, 2695, true, ""},
    {"Gray2696", kGray, 2696, false, "2695"},
    {"Prescan2696", kPrescan, 2696, false, "2695"},
    {"BW2700", kBW, 2700, true, ""},
    {"BW2701", kBW, 2701, false, "2700"},
    {"Colour65535", kColour, 65535, false, "900"},
};

class SerscanLineSize : public TestDir, public ::testing::WithParamInterface<SizeCase> {};

// The pixel data of a one-row scan of the fake's line replies.
pxf_layout::Bytes OneRow(const Args& a, unsigned w) {
    pxf_layout::Bytes row;
    if (a.colour()) {
        for (int line : {1, 0, 2}) // red, green, blue; the planes come green, red, blue
            for (unsigned i = 0; i < w; ++i)
                row.push_back(FakeScanner::DataByte(line, i));
    } else if (a.mode == 3) {
        for (unsigned i = 0; i < w; ++i)
            row.push_back((FakeScanner::DataByte(0, i / 8) >> (7 - i % 8)) & 1);
    } else {
        for (unsigned i = 0; i < w; ++i)
            row.push_back(FakeScanner::DataByte(0, i));
    }
    return row;
}

TEST_P(SerscanLineSize, RefusesWhatTheBufferCannotTake) {
    const SizeCase& c = GetParam();
    FakeScanner::Script s;
    s.width = c.width;
    s.height = 1;
    s.planes = c.args.colour() ? 3 : 1;
    s.data_bytes = c.args.mode == 3 ? (c.width - 1) / 8 + 1 : c.width;
    FakeScanner fake(s);
    ASSERT_TRUE(fake.ok());

    const SerscanRun run =
        RunSerscan(c.args.argv(), {"PIXORA_COM1=" + fake.device(), "PIXORA_TIME_SCALE="});
    const std::string out = c.args.mode == 4 ? "prescan.tmp" : "image.pxf";
    EXPECT_TRUE(fake.wait_last(0x18)) << "the run did not end with CAN";
    if (c.fits) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(fake.lines_sent(), s.planes);
        const std::vector<uint8_t> file = ReadBytes(path(out));
        ASSERT_EQ(file.size(), 960 + OneRow(c.args, c.width).size());
        EXPECT_TRUE(std::equal(file.begin() + 960, file.end(), OneRow(c.args, c.width).begin()));
    } else {
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(fake.lines_sent(), 0);
        const std::string refusal =
            " Scan width " + std::to_string(c.width) + " refused, at most " + c.max + " \n";
        ASSERT_GE(run.out.size(), refusal.size());
        EXPECT_EQ(run.out.substr(run.out.size() - refusal.size()), refusal);
        EXPECT_FALSE(std::filesystem::exists(path(out)));
    }
}

INSTANTIATE_TEST_SUITE_P(, SerscanLineSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Five bytes more than a 200-dpi line reply of 805: the timed read says so
// and takes its 805; the surplus stays queued, so the scanner's answer to
// the closing CAN is not the next byte read.
TEST_F(SerscanLineSize, SurplusBytesAreReported) {
    FakeScanner::Script s;
    s.width = 800;
    s.height = 1;
    s.data_bytes = 800;
    s.surplus_line = 1;
    s.surplus = 5;
    FakeScanner fake(s);
    ASSERT_TRUE(fake.ok());
    const SerscanRun run =
        RunSerscan(kGray.argv(), {"PIXORA_COM1=" + fake.device(), "PIXORA_TIME_SCALE="});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Rom Version: S jx-100 V1.0B\n"
                       " Initializing Scanner at 57K Baud \n"
                       " Scanning Gray image to file.....\n\n"
                       " Width 800 Height 1 Pixels \n"
                       "count 810 > len 805 \n"
                       "NAK\n");
    const std::vector<uint8_t> file = ReadBytes(path("image.pxf"));
    ASSERT_EQ(file.size(), 960u + 800u);
    EXPECT_TRUE(std::equal(file.begin() + 960, file.end(), OneRow(kGray, 800).begin()));
}

} // namespace
