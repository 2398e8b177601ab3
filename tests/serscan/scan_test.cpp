// SERSCAN against the scanner emulator: every mode, resolution, gamma
// setting, level count, black-and-white setting and line speed gives the
// file the document and the settings call for, the scanner receives the
// commands byte for byte, and the console shows the program's texts.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emulator.h"
#include "scan_reference.h"
#include "serscan_process.h"
#include "testdir.h"

namespace {

using scan_ref::Args;

struct ScanCase {
    const char* name;
    Args args;
};

// left, width, top, height, mode, res, gamma, levels, speed, port, positive, threshold
const ScanCase kScanCases[] = {
    {"Colour50Gamma57K", {20, 60, 40, 30, 0, 0, 1, 256, 1, 0, 1, 128}},
    {"Colour100NoGamma9600", {10, 30, 100, 12, 0, 1, 0, 64, 0, 0, 1, 128}},
    // Odd edges: the frame's halves are rounded toward zero.
    {"Colour200OddFrame", {3, 41, 1, 9, 0, 2, 1, 256, 1, 0, 1, 128}},
    // Two pixels a line: narrower than a line reply's header.
    {"ColourTwoPixels", {100, 2, 50, 8, 0, 0, 0, 256, 1, 0, 1, 128}},
    {"OptGray100", {0, 40, 0, 20, 2, 1, 1, 256, 1, 0, 1, 128}},
    {"Gray16NoGamma", {30, 50, 20, 16, 1, 1, 0, 16, 1, 0, 1, 128}},
    {"Gray64Gamma9600", {0, 200, 0, 40, 1, 0, 1, 64, 0, 0, 1, 128}},
    {"Gray256Gamma200", {50, 20, 300, 6, 1, 2, 1, 256, 1, 0, 1, 128}},
    // Levels 0 counts as 256.
    {"GrayLevels0", {0, 24, 0, 24, 1, 1, 0, 0, 1, 0, 1, 128}},
    // A resolution index other than 1 and 2 scans at 50 dpi.
    {"GrayOtherResolution", {8, 40, 8, 40, 1, 7, 0, 16, 1, 0, 1, 128}},
    {"PrescanFullBed", {0, 200, 0, 320, 4, 0, 1, 64, 1, 0, 1, 128}},
    {"BWThreshold90Negative", {0, 80, 20, 40, 3, 1, 0, 2, 1, 0, 0, 90}},
    // Ten pixels a line: two packed bytes, the second only half used.
    {"BWThreshold200Positive", {40, 10, 10, 12, 3, 0, 0, 2, 0, 0, 1, 200}},
    {"BW200Positive", {6, 22, 200, 4, 3, 2, 1, 2, 1, 0, 1, 128}},
};

class SerscanScan : public TestDir, public ::testing::WithParamInterface<ScanCase> {};

std::string Printf(const char* fmt, unsigned a, unsigned b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

std::string ExpectedConsole(const Args& a, unsigned w, unsigned h) {
    std::string s = "Rom Version: S jx-100 V1.0B\n";
    s += a.speed ? " Initializing Scanner at 57K Baud \n" : " Initializing Scanner at 9600 Baud \n";
    if (a.colour()) {
        s += " Scanning image to file.....\n\n";
        s += Printf(" Width %u Height %u Pixels \n\n", w, h);
        s += " Scanning Green Plane.....\n";
        s += " Scanning Red   Plane.....\n";
        s += " Scanning Blue  Plane.....\n";
    } else if (a.mode == 3) {
        s += " Scanning B/W image to file.....\n\n";
        s += Printf(" Width %u Height %u Pixels\n", w, h);
    } else {
        s += a.mode == 4 ? " PreScanning image to file .....\n\n"
                         : " Scanning Gray image to file.....\n\n";
        s += Printf(" Width %u Height %u Pixels \n", w, h);
    }
    return s;
}

std::vector<std::string> ExpectedCommands(const Args& a) {
    char frame[64];
    std::snprintf(frame, sizeof frame, "A0%d,%d,%d,%d;", a.left / 2, a.width / 2, a.top / 2,
                  a.height / 2);
    std::vector<std::string> c = {"M", "L1", frame};
    c.push_back(a.colour() ? "C1" : a.mode == 3 ? "C4" : "C3");
    c.push_back(a.res == 1 ? "D3" : a.res == 2 ? "D1" : "D5");
    c.push_back(a.speed ? "I157600,N,8,2" : "I19600,N,8,2");
    if (a.mode == 3) {
        const std::string t = std::to_string(a.threshold);
        c.push_back("B0;" + t + "/" + t + "/" + t + "/" + t + ";");
        c.push_back(a.positive ? "B1" : "B2");
    }
    c.push_back(a.colour() ? "s0" : "s1");
    c.push_back("<CAN>");
    return c;
}

TEST_P(SerscanScan, WritesTheDocumentAsTheSettingsSay) {
    const Args& a = GetParam().args;
    const scan_ref::Picture doc = scan_ref::Document();
    scan_ref::WritePpm(path("doc.ppm"), doc);
    Jx100Emu emu({"--document", path("doc.ppm")});
    ASSERT_TRUE(emu.ok()) << emu.error();

    // A larger file of that name from an earlier run is replaced whole.
    const std::string out = a.mode == 4 ? "prescan.tmp" : "image.pxf";
    WriteBytes(path(out), std::vector<uint8_t>(300000, 0xAB));

    const SerscanRun run = RunSerscan(a.argv(), {"PIXORA_COM1=" + emu.pty(), "PIXORA_TIME_SCALE="});
    const scan_ref::Window w = scan_ref::WindowOf(a);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ExpectedConsole(a, w.pixels(), w.lines()));
    EXPECT_TRUE(ReadBytes(path(out)) == scan_ref::OutputFile(doc, a))
        << "the output file differs from the document";

    ASSERT_TRUE(emu.wait_for("CMD <CAN>"));
    EXPECT_EQ(emu.commands(), ExpectedCommands(a));
    EXPECT_EQ(emu.lines_starting("PROTO "), std::vector<std::string>());
    const int lines = w.lines() * (a.colour() ? 3 : 1);
    const std::string end = "TRANSFER 1 end CAN: " + std::to_string(lines) + " of " +
                            std::to_string(lines) + " lines sent";
    EXPECT_EQ(emu.lines_starting("TRANSFER 1 end"), std::vector<std::string>{end});

    // The speed command goes at 9600 baud; the line changes once its last
    // byte is acknowledged, before the next byte from the host.
    const std::vector<std::string> t = emu.transcript_lines();
    const std::string speed_cmd = a.speed ? "CMD I157600,N,8,2" : "CMD I19600,N,8,2";
    const auto cmd = std::find(t.begin(), t.end(), speed_cmd);
    ASSERT_NE(cmd, t.end());
    EXPECT_EQ(std::count_if(t.begin(), cmd,
                            [](const std::string& l) { return l.rfind("SPEED ", 0) == 0; }),
              0);
    const auto next_host =
        std::find_if(cmd, t.end(), [](const std::string& l) { return l.rfind("H> ", 0) == 0; });
    const auto speed = std::find(cmd, t.end(), a.speed ? "SPEED 57600" : "SPEED 9600");
    EXPECT_TRUE(speed < next_host) << "the line speed did not change before the next host byte";
    EXPECT_EQ(emu.lines_starting("SPEED ").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, SerscanScan, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
