// The fast driver as the application binds and opens it: its export table,
// ScanInfo of the fast build, the speed and port from WIN.INI or, without
// a "port" key, from the ports the machine has, the failures of the open,
// and SDV_InitScanner without a status window.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fscanr_host.h"

namespace {

class FscanrUnopened : public FscanrHost {
  protected:
    FscanrUnopened() : FscanrHost(false) {}
};

using FscanrOpen = FscanrHost;

TEST_F(FscanrUnopened, ExportsOfTheFastBuild) {
    const char* const present[] = {
        "SDV_OpenScanner",   "SDV_InitScanner",  "SDV_PreScanToFile", "SDV_ScanToFile",
        "FailScan",          "MessWndProc",      "FastColorDialog",   "SDV_ScanSetupDialog",
        "SetupBWDialog",     "SetupGrayDialog",  "SetupOGrayDialog",  "SetupColorDialog",
        "SetupSerialDialog", "SetupGammaDialog",
    };
    for (const char* name : present) {
        SCOPED_TRACE(name);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const FARPROC mixed = GetProcAddress(lib_, name);
        EXPECT_NE(mixed, nullptr);
        EXPECT_EQ(GetProcAddress(lib_, upper.c_str()), mixed);
    }
    // The standard build's link routines are not in this one.
    for (const char* name : {"scanner_read", "scanner_write", "GetSizes"})
        EXPECT_EQ(GetProcAddress(lib_, name), nullptr) << name;
    EXPECT_EQ(GetModuleHandle("SCANR"), lib_);
}

// ScanInfo differs from the standard build's only in the build's entries:
// the last capability and the build code 2, no work block published. It is
// left unlocked.
TEST_F(FscanrUnopened, OpenFillsScanInfoOfTheFastBuild) {
    const int16_t info = Open(0, hScanState, lib_, hInst);
    ASSERT_GT(info, 0);
    const HGLOBAL hinfo = static_cast<HGLOBAL>(info);
    EXPECT_EQ(GlobalFlags(hinfo) & GMEM_LOCKCOUNT, 0u);
    auto* b = static_cast<const uint8_t*>(GlobalLock(hinfo));
    ASSERT_NE(b, nullptr);
    auto word = [&](size_t off) { return static_cast<unsigned>(b[off] | b[off + 1] << 8); };
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b)), "Sharp JX-100");
    EXPECT_EQ(word(118 + 2 * 43), 0u);
    EXPECT_EQ(word(118 + 2 * 44), 2u);
    EXPECT_EQ(word(226), 2u);
    EXPECT_EQ(word(228) | word(230) << 16, 0u);
    EXPECT_EQ(word(232), 0u);
    GlobalUnlock(hinfo);
    EXPECT_EQ(+GetState().levels, 256);
    EXPECT_TRUE(Boxes().empty());
}

// The speed is the "baud" key (57600 baud without one), the port the
// "port" key; without that key the port is COM2 on a machine with two or
// more ports, else the one it has, else none (256). The command line of a
// scan shows what the driver took. Each case opens the driver in a run of
// its own, as the application does once.
struct PortCase {
    const char* what;
    const char* baud; // null: no key
    const char* port;
    bool com1, com2; // the ports the machine has
    const char* speed_and_port;
};

class FscanrPorts : public FscanrUnopened, public ::testing::WithParamInterface<PortCase> {};

TEST_P(FscanrPorts, SpeedAndPortFromWinIniOrTheMachine) {
    const PortCase& c = GetParam();
    // A machine whose unmapped port answers as a real UART has that port.
    if ((!c.com1 && PixCommPortExists(0)) || (!c.com2 && PixCommPortExists(1)))
        GTEST_SKIP() << "this machine has a serial port the case needs absent";
    if (c.com1)
        UsePort("/dev/null", 1);
    if (c.com2)
        UsePort("/dev/null", 2);
    if (c.baud != nullptr)
        WriteProfileString("scanr", "baud", c.baud);
    if (c.port != nullptr)
        WriteProfileString("scanr", "port", c.port);
    ASSERT_GT(Open(0, hScanState, lib_, hInst), 0);
    ResultWillBe({1});

    ASSERT_GT(Scan(0, {0, 0, 20, 20}, 50.0, false), 0);
    // Speed and port are the 10th and 11th numbers.
    std::string args = LastRun();
    for (int skip = 0; skip < 9; ++skip)
        args.erase(0, args.find(' ') + 1);
    args.erase(args.rfind(' '));
    args.erase(args.rfind(' '));
    EXPECT_EQ(args, c.speed_and_port);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, FscanrPorts,
    ::testing::Values(PortCase{"OneAtCom1", nullptr, nullptr, true, false, "1 0"},
                      PortCase{"Two", nullptr, nullptr, true, true, "1 1"},
                      PortCase{"OneAtCom2", nullptr, nullptr, false, true, "1 1"},
                      PortCase{"None", nullptr, nullptr, false, false, "1 256"},
                      PortCase{"KeyOverTwo", nullptr, "0", true, true, "1 0"},
                      PortCase{"KeyNamingAMissingPort", nullptr, "1", true, false, "1 1"},
                      PortCase{"Baud9600", "0", "0", true, false, "0 0"}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return std::string(info.param.what); });

// SDV_InitScanner shows no status window; when ScanState cannot be locked
// it says so and fails. FailScan without a text shows nothing and gives
// the input back.
TEST_F(FscanrOpen, InitWithoutStatusWindowAndFailScan) {
    ASSERT_EQ(InitFor(1, {0, 0, 200, 100}, 100.0, true), 0);
    EXPECT_EQ(FindWindow(nullptr, "Scan Status"), 0);
    EXPECT_EQ(+GetState().width, 400);
    EXPECT_EQ(+GetState().height, 200);

    PixTest_FailGlobalLock(1);
    EXPECT_EQ(InitFor(1, {0, 0, 200, 100}, 100.0, true), -1);
    PixTest_FailGlobalLock(0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Drv("init_scanner() Failed ScanState Lock")});

    PixTest_ClearTranscript();
    EnableHardwareInput(FALSE);
    Fail(0, nullptr);
    EXPECT_TRUE(IsHardwareInputEnabled());
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
