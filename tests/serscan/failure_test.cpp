// SERSCAN's failures: each prints its text, leaves no output file (not
// even one from an earlier run), tells the scanner to stop and ends; a
// wrong argument count ends at once; an interrupt ends the run as a
// failure.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "emulator.h"
#include "scan_reference.h"
#include "serscan_process.h"
#include "testdir.h"

namespace {

using scan_ref::Args;

// left, width, top, height, mode, res, gamma, levels, speed, port, positive, threshold
// Gray, 40 x 20 pixels: its host bytes are "M" (1), "L1" (2-3),
// "A00,20,0,10;" (4-15), "C3" (16-17), "D5" (18-19), "I157600,N,8,2"
// (20-32), "s1" (33-34), then one ACK a line (35 on).
const Args kGray = {0, 40, 0, 20, 1, 0, 1, 256, 1, 0, 1, 128};
const Args kColour = {0, 40, 0, 20, 0, 0, 1, 256, 1, 0, 1, 128};
const Args kBW = {0, 40, 0, 20, 3, 0, 0, 2, 1, 0, 1, 128};
const Args kPrescan = {0, 40, 0, 20, 4, 0, 1, 64, 1, 0, 1, 128};
const Args kNoWidth = {0, 1, 0, 20, 1, 0, 1, 256, 1, 0, 1, 128};

const char kRom[] = "Rom Version: S jx-100 V1.0B\n";
const char k57K[] = " Initializing Scanner at 57K Baud \n";
const char kGrayStart[] = " Scanning Gray image to file.....\n\n Width 40 Height 20 Pixels \n";

struct FailCase {
    const char* name;
    Args args;
    std::vector<std::string> emu_options;
    const char* time_scale; // PIXORA_TIME_SCALE, so that the wait limits pass quickly
    std::string console;
    bool scanner_reached; // a CAN is due at the scanner
    bool no_port = false; // COM1 names a device that does not exist
};

const FailCase kFailCases[] = {
    {"NoPort", kGray, {}, "", "Failed to Link Port\n", false, true},
    {"NakOnIdentify", kGray, {"--fault", "nak@1"}, "", "NAK\nFailed Light Command\n", true},
    {"NakInFrame",
     kGray,
     {"--fault", "nak@6"},
     "",
     std::string(kRom) + "NAK\nFailed Area Command\n",
     true},
    {"NakOnStart",
     kGray,
     {"--fault", "nak@34"},
     "",
     std::string(kRom) + k57K + "NAK\nFailed Start Command\n",
     true},
    {"SilentScanner", kGray, {"--fault", "silent@1"}, "100", "Failed Light Command\n", true},
    {"SilentAtStart",
     kGray,
     {"--fault", "silent@33"},
     "50",
     std::string(kRom) + k57K + "Failed Start Command\n",
     true},
    {"RomRevisionA",
     kGray,
     {"--ident", "S jx-100 V1.0A"},
     "",
     "Rom Version: S jx-100 V1.0A\n Wrong Version ROMS Not A or greater version \n ",
     true},
    {"NotTheScanner",
     kGray,
     {"--ident", "HP ScanJet IIc"},
     "",
     "Rom Version: HP ScanJet IIc\n Not Version 1.0 ROMS \n ",
     true},
    {"ShortGrayLine",
     kGray,
     {"--fault", "short-line@2"},
     "20",
     std::string(kRom) + k57K + kGrayStart + "Failed scanner read ",
     true},
    {"ShortRedLine",
     kColour,
     {"--fault", "short-line@21"},
     "20",
     std::string(kRom) + k57K +
         " Scanning image to file.....\n\n Width 40 Height 20 Pixels \n\n"
         " Scanning Green Plane.....\n Scanning Red   Plane.....\nFailed Scanner Read Line",
     true},
    {"ShortBWLine",
     kBW,
     {"--fault", "short-line@5"},
     "20",
     std::string(kRom) + k57K + " Scanning B/W image to file.....\n\n Width 40 Height 20 Pixels\n" +
         "FAil scanner_read",
     true},
    {"ShortPrescanLine",
     kPrescan,
     {"--fault", "short-line@20"},
     "20",
     std::string(kRom) + k57K +
         " PreScanning image to file .....\n\n Width 40 Height 20 Pixels \nFailed scanner read ",
     true},
    {"ClosedAtFrame",
     kGray,
     {"--fault", "close@4"},
     "",
     std::string(kRom) + "Failed Area Command\n",
     false},
    {"ClosedInTransfer",
     kGray,
     {"--fault", "close@37"},
     "",
     std::string(kRom) + k57K + kGrayStart + "Failed scanner read ",
     false},
    {"ZeroWidth", kNoWidth, {}, "", std::string(kRom) + k57K + " Scan width 0 refused \n", true},
};

class SerscanFailure : public TestDir, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SerscanFailure, PrintsItsTextAndLeavesNoFile) {
    const FailCase& c = GetParam();
    Jx100Emu emu(c.emu_options);
    ASSERT_TRUE(emu.ok()) << emu.error();
    // The result of an earlier scan, spelled as DOS would have it.
    const std::string stale = c.args.mode == 4 ? "PRESCAN.TMP" : "IMAGE.PXF";
    WriteBytes(path(stale), std::vector<uint8_t>(2000, 0x55));

    const std::string port = c.no_port ? path("no-such-tty") : emu.pty();
    const SerscanRun run = RunSerscan(
        c.args.argv(), {"PIXORA_COM1=" + port, std::string("PIXORA_TIME_SCALE=") + c.time_scale});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, c.console);
    EXPECT_FALSE(std::filesystem::exists(path(stale)));
    EXPECT_FALSE(std::filesystem::exists(path(c.args.mode == 4 ? "prescan.tmp" : "image.pxf")));
    if (c.scanner_reached) {
        EXPECT_TRUE(emu.wait_for("H> 18 CAN")) << "no CAN reached the scanner";
    }
}

INSTANTIATE_TEST_SUITE_P(, SerscanFailure, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused command stops at the byte the scanner refused: the rest of it
// is not sent, and the CAN that follows goes plainly.
TEST_F(SerscanFailure, RefusedCommandIsNotSentOn) {
    Jx100Emu emu({"--fault", "nak@6"});
    ASSERT_TRUE(emu.ok()) << emu.error();
    RunSerscan(kGray.argv(), {"PIXORA_COM1=" + emu.pty(), "PIXORA_TIME_SCALE="});
    ASSERT_TRUE(emu.wait_for("CMD <CAN>"));
    EXPECT_EQ(emu.commands(), (std::vector<std::string>{"M", "L1", "<CAN>"}));
    const std::vector<std::string> t = emu.transcript_lines();
    const auto frame = std::find(t.begin(), t.end(), "H> \"A00\"");
    ASSERT_NE(frame, t.end());
    EXPECT_EQ(*(frame + 1), "S< ACK x2");
    EXPECT_EQ(*(frame + 2), "S< NAK");
}

struct CountCase {
    const char* name;
    size_t count;
};

class SerscanArgCount : public TestDir, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SerscanArgCount, EndsAtOnce) {
    Jx100Emu emu;
    ASSERT_TRUE(emu.ok()) << emu.error();
    std::vector<std::string> args = kGray.argv();
    args.resize(GetParam().count, "1");
    const SerscanRun run = RunSerscan(args, {"PIXORA_COM1=" + emu.pty()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(path("image.pxf")));
    EXPECT_EQ(emu.lines_starting("H> "), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(, SerscanArgCount,
                         ::testing::Values(CountCase{"None", 0}, CountCase{"Twelve", 12},
                                           CountCase{"Fourteen", 14}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SignalCase {
    const char* name;
    int sig;
    std::vector<std::string> emu_options;
    const char* wait_text; // in the transcript before the signal goes
    std::string tail;      // how the console output ends
};

// A scanner paced at a tenth of its line rate: a line of 45 bytes takes
// some 40 ms, so the signal comes in the middle of the transfer.
const SignalCase kSignalCases[] = {
    {"InterruptMidTransfer",
     SIGINT,
     {"--pace", "0.1"},
     "S< LINE n=3 ",
     "Scan cancelled\nFailed scanner read "},
    {"TerminateMidTransfer",
     SIGTERM,
     {"--pace", "0.1"},
     "S< LINE n=3 ",
     "Scan cancelled\nFailed scanner read "},
    // In the 90-second wait for a silent scanner's answer.
    {"HangUpWhileWaiting",
     SIGHUP,
     {"--fault", "silent@33"},
     "FAULT silent@33",
     "Scan cancelled\nFailed Start Command\n"},
};

class SerscanSignal : public TestDir, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SerscanSignal, EndsAsAFailure) {
    const SignalCase& c = GetParam();
    Jx100Emu emu(c.emu_options);
    ASSERT_TRUE(emu.ok()) << emu.error();
    SerscanProcess p(kGray.argv(), {"PIXORA_COM1=" + emu.pty(), "PIXORA_TIME_SCALE="});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(emu.wait_for(c.wait_text, 20000));
    p.signal(c.sig);
    EXPECT_NE(p.wait(20000), 0);
    const std::string& out = p.output();
    ASSERT_GE(out.size(), c.tail.size());
    EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail);
    EXPECT_FALSE(std::filesystem::exists(path("image.pxf")));
    // The scanner got its CAN after the last line it sent.
    ASSERT_TRUE(emu.wait_for("H> 18 CAN"));
    const std::vector<std::string> t = emu.transcript_lines();
    const auto can = std::find_if(
        t.begin(), t.end(), [](const std::string& l) { return l.rfind("H> 18 CAN", 0) == 0; });
    EXPECT_EQ(
        std::find_if(can, t.end(), [](const std::string& l) { return l.rfind("S< LINE", 0) == 0; }),
        t.end());
}

INSTANTIATE_TEST_SUITE_P(, SerscanSignal, ::testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
