// The standard driver as the application binds it: its exports by name,
// the open with its records, SDV_InitScanner and the status window.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scanr_host.h"

namespace {

class ScanrUnopened : public ScanrHost {
  protected:
    ScanrUnopened() : ScanrHost(1, false) {}
};

using ScanrOpen = ScanrHost;

// The export names in the case the application asks for them and in the
// capitals of the library's name table.
TEST_F(ScanrUnopened, ExportsAreFoundByNameInAnyCase) {
    const char* const names[] = {
        "SDV_OpenScanner",  "SDV_InitScanner",     "SDV_PreScanToFile", "SDV_ScanToFile",
        "FailScan",         "MessWndProc",         "scanner_read",      "scanner_write",
        "GetSizes",         "SDV_ScanSetupDialog", "SetupBWDialog",     "SetupGrayDialog",
        "SetupOGrayDialog", "SetupColorDialog",    "SetupSerialDialog", "SetupGammaDialog",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const FARPROC mixed = GetProcAddress(lib_, name);
        EXPECT_NE(mixed, nullptr);
        EXPECT_EQ(GetProcAddress(lib_, upper.c_str()), mixed);
    }
    // The fast build's own export is not in this one.
    EXPECT_EQ(GetProcAddress(lib_, "FastColorDialog"), nullptr);
    EXPECT_EQ(GetModuleHandle("SCANR"), lib_);
}

// ScanInfo as the standard build fills it, byte by byte.
std::vector<uint8_t> ExpectedScanInfo(uint16_t work_handle) {
    std::vector<uint8_t> b(250, 0);
    auto put16 = [&](size_t off, unsigned v) {
        b[off] = static_cast<uint8_t>(v);
        b[off + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto putf = [&](size_t off, float v) { std::memcpy(&b[off], &v, 4); };
    std::memcpy(&b[0], "Sharp JX-100", 12);
    put16(80, 0);
    put16(82, 0);
    put16(84, 1);
    putf(86, 4.0f);
    putf(90, 0.04f);
    putf(94, 6.4f);
    putf(98, 0.04f);
    put16(110, 200);
    put16(112, 50);
    put16(114, 200);
    put16(116, 50);
    const unsigned caps[45] = {1, 1, 1, 0,   1, 8, 18, 1, 0, 2, 1, 1, 0,   8, 1,
                               1, 1, 0, 255, 1, 1, 0,  8, 1, 1, 1, 0, 255, 1, 1,
                               2, 1, 3, 0,   2, 2, 1,  3, 0, 0, 0, 0, 0,   0, 1};
    for (size_t i = 0; i < 45; ++i)
        put16(118 + 2 * i, caps[i]);
    put16(226, 1);
    b[228] = 87;
    put16(232, work_handle);
    return b;
}

TEST_F(ScanrUnopened, OpenStoresTheDefaultsAndFillsScanInfo) {
    // Whatever ScanState held: the open stores its defaults and leaves the
    // fields it does not own alone.
    auto* p = static_cast<uint8_t*>(GlobalLock(hScanState));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x77, SCAN_STATE_SIZE);
    GlobalUnlock(hScanState);

    const int16_t info = Open(0, hScanState, lib_, hInst);
    ASSERT_GT(info, 0);
    EXPECT_TRUE(Boxes().empty());

    const ScanStateRec s = GetState();
    EXPECT_EQ(+s.display, 1);
    EXPECT_EQ(+s.scan_mode, 0);
    EXPECT_EQ(+s.dither, 0);
    EXPECT_EQ(+s.gamma, 0);
    EXPECT_EQ(+s.reserved_triplet[0], 40);
    EXPECT_EQ(+s.reserved_triplet[1], 40);
    EXPECT_EQ(+s.reserved_triplet[2], 40);
    EXPECT_EQ(+s.scan_option, 0);
    EXPECT_EQ(+s.threshold, 128);
    EXPECT_EQ(+s.positive, 1);
    EXPECT_EQ(+s.levels, 256);
    EXPECT_EQ(+s.x_resolution, 50.0f);
    EXPECT_EQ(+s.y_resolution, 50.0f);
    EXPECT_EQ(+s.width, 280);
    EXPECT_EQ(+s.height, 456);
    EXPECT_EQ(static_cast<uint16_t>(+s.reserved0), 0x7777);
    EXPECT_EQ(static_cast<uint16_t>(+s.reserved1), 0x7777);
    EXPECT_EQ(static_cast<uint16_t>(+s.reserved2), 0x7777);
    EXPECT_EQ(static_cast<uint16_t>(+s.reserved3), 0x7777);
    EXPECT_EQ(static_cast<uint16_t>(+s.reserved4), 0x7777);
    for (uint8_t byte : s.reserved_tail)
        EXPECT_EQ(byte, 0x77);

    // The work block and ScanInfo, in the driver's own list; ScanInfo is
    // left locked once.
    const HGLOBAL hinfo = static_cast<HGLOBAL>(info);
    EXPECT_EQ(GlobalFlags(hinfo) & GMEM_LOCKCOUNT, 1u);
    EXPECT_GE(GlobalSize(hinfo), 250u);
    auto* bytes = static_cast<const uint8_t*>(GlobalLock(hinfo));
    ASSERT_NE(bytes, nullptr);
    const uint16_t work = static_cast<uint16_t>(bytes[232] | bytes[233] << 8);
    EXPECT_GE(GlobalSize(work), 87u);
    const std::vector<uint8_t> got(bytes, bytes + 250);
    GlobalUnlock(hinfo);
    EXPECT_EQ(got, ExpectedScanInfo(work));
    auto* work_bytes = static_cast<const uint8_t*>(GlobalLock(work));
    ASSERT_NE(work_bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(work_bytes, work_bytes + 87), std::vector<uint8_t>(87, 0));
    GlobalUnlock(work);
}

// Any allocation or lock that fails makes the open fail without a message
// and leaves none of the driver's blocks behind (in the fast build the
// gamma table block is one of them). Each kind of fault of each build runs
// in a test of its own, since the open that finally gets through keeps its
// blocks for the rest of the run.
struct OpenFault {
    const char* what;
    const char* library;
    void (*inject)(unsigned);
};

class DriverOpenFault : public ScanrHost, public ::testing::WithParamInterface<OpenFault> {
  protected:
    DriverOpenFault() : ScanrHost(1, false, GetParam().library) {}
};

TEST_P(DriverOpenFault, FailedOpenLeavesNothingBehind) {
    const OpenFault& f = GetParam();
    const unsigned before = PixTest_GlobalBlockCount();
    int failures = 0;
    for (unsigned nth = 1;; ++nth) {
        SCOPED_TRACE(std::string(f.what) + " " + std::to_string(nth));
        ASSERT_LT(nth, 40u) << "the open never got through";
        f.inject(nth);
        const int16_t info = Open(0, hScanState, lib_, hInst);
        f.inject(0);
        if (info > 0)
            break;
        ++failures;
        EXPECT_EQ(info, -1);
        EXPECT_EQ(PixTest_GlobalBlockCount(), before);
    }
    EXPECT_GE(failures, 3);
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DriverOpenFault,
    ::testing::Values(OpenFault{"StandardAlloc", "scanr.sdv", PixTest_FailGlobalAlloc},
                      OpenFault{"StandardLock", "scanr.sdv", PixTest_FailGlobalLock},
                      OpenFault{"FastAlloc", "fscanr.sdv", PixTest_FailGlobalAlloc},
                      OpenFault{"FastLock", "fscanr.sdv", PixTest_FailGlobalLock}),
    [](const ::testing::TestParamInfo<OpenFault>& info) { return std::string(info.param.what); });

// SDV_InitScanner stores the resolutions as given and the pixel size they
// give; a pair of unequal resolutions still lands in ScanState as it is.
TEST_F(ScanrOpen, InitScannerComputesThePixelSize) {
    struct Case {
        int16_t width, height;
        double xdpi, ydpi;
        uint16_t want_w, want_h;
    };
    const Case cases[] = {
        {200, 320, 200.0, 200.0, 800, 1280},
        {101, 3, 100.0, 100.0, 202, 6},
        {200, 320, 50.0, 50.0, 200, 320},
        {200, 100, 200.0, 100.0, 800, 200},
        // 400 x 200 = 80000 wraps to 14464 before the division.
        {400, 1, 200.0, 50.0, 289, 1},
        {1, 1, 75.9, 49.9, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.xdpi));
        ASSERT_EQ(Init(0, 0, 0, c.width, c.height, 0, 0, 0, 0, c.xdpi, c.ydpi, 0, 0), 0);
        const ScanStateRec s = GetState();
        EXPECT_EQ(+s.x_resolution, static_cast<float>(c.xdpi));
        EXPECT_EQ(+s.y_resolution, static_cast<float>(c.ydpi));
        EXPECT_EQ(+s.width, c.want_w);
        EXPECT_EQ(+s.height, c.want_h);
        EXPECT_TRUE(IsHardwareInputEnabled());
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScanrOpen, InitScannerFailsWhenScanStateCannotBeLocked) {
    EnableHardwareInput(FALSE);
    PixTest_FailGlobalLock(1);
    EXPECT_EQ(InitFor(0, {0, 0, 200, 320}, 100.0, false), -1);
    PixTest_FailGlobalLock(0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Drv("init_scanner() Failed ScanState Lock")});
    EXPECT_TRUE(IsHardwareInputEnabled());
    EXPECT_EQ(FindWindow(nullptr, "Scan Status"), 0);
}

// The status window: made by every SDV_InitScanner (one at a time), its
// text set through the window, closed by the transfer's end.
TEST_F(ScanrOpen, StatusWindowShowsTheTextSetIntoIt) {
    ASSERT_EQ(InitFor(0, {0, 0, 200, 320}, 50.0, false), 0);
    const HWND status = FindWindow(nullptr, "Scan Status");
    ASSERT_NE(status, 0);
    char text[64] = "";
    GetDlgItemText(status, 100, text, sizeof text);
    EXPECT_STREQ(text, "Initializing Scanner ...");

    SetWindowText(status, "Scanning Green Plane");
    GetDlgItemText(status, 100, text, sizeof text);
    EXPECT_STREQ(text, "Scanning Green Plane");
    GetWindowText(status, text, sizeof text);
    EXPECT_STREQ(text, "Scan Status");

    ASSERT_EQ(InitFor(0, {0, 0, 200, 320}, 50.0, false), 0);
    const HWND second = FindWindow(nullptr, "Scan Status");
    ASSERT_NE(second, 0);
    EXPECT_FALSE(IsWindow(status) && status != second) << "the first window is still up";

    // A scan that cannot even open its port ends with the window closed.
    UsePort(path("no-such-device"));
    EXPECT_LT(ScanToFile("image.pxf"), 0);
    EXPECT_EQ(FindWindow(nullptr, "Scan Status"), 0);
}

// FailScan without a text shows nothing and gives the input back.
TEST_F(ScanrOpen, FailScanWithoutTextOnlyReleases) {
    EnableHardwareInput(FALSE);
    Fail(0, nullptr);
    EXPECT_TRUE(IsHardwareInputEnabled());
    EXPECT_TRUE(Boxes().empty());
    EnableHardwareInput(FALSE);
    Fail(0, "Scanner Not Found");
    EXPECT_TRUE(IsHardwareInputEnabled());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Drv("Scanner Not Found")});
}

} // namespace
