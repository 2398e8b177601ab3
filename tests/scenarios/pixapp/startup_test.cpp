// Start-up: the driver bound and opened, or reported and done without;
// the display kind; a second instance; palette blocks that cannot be had.
#include <string>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "session.h"

namespace {

// Index of the first transcript line that contains the text, or -1.
int TranscriptIndex(const std::string& text) {
    const std::vector<std::string> lines = PixTest_Transcript();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

const char kAboutShown[] = "window action=shown class=\"PixDialog\" title=\" Pixora 100 \"";
const char kMainShown[] = "window action=shown class=\"Pixora\" title=\" Pixora 100 \"";
const char kFailScanAtEnd[] = "failscan wnd=0 text=null";

class StartupTest : public SessionTest {};

TEST_F(StartupTest, OpensTheDriverWithTheSessionsHandlesAndSetsTheFullBed) {
    SetIni("scanr", "sdv", "testdrv.sdv");
    const unsigned blocks_before = PixTest_GlobalBlockCount();
    std::string calls_during;
    ContinueAbout();
    Do("check the opened driver", [&] {
        EXPECT_NE(hScanLibrary, 0);
        EXPECT_NE(hSINFO, 0);
        EXPECT_EQ(Rect.left, 0);
        EXPECT_EQ(Rect.top, 0);
        EXPECT_EQ(Rect.right, 200);
        EXPECT_EQ(Rect.bottom, 320);
        EXPECT_EQ(ScanData[SCANDATA_INIT_A], 1);
        EXPECT_EQ(ScanData[SCANDATA_INIT_B], 1);
        EXPECT_EQ(ScanData[SCANDATA_UNIT], 0);
        EXPECT_STREQ(sdv, "testdrv.sdv");
        calls_during = Ini("testdrv", "calls");
        const std::string open =
            "open wnd=" + std::to_string(hMainWnd) + " state=" + std::to_string(hScanState) +
            " lib=" + std::to_string(hScanLibrary) + " inst=" + std::to_string(hInst);
        EXPECT_EQ(calls_during, open);
        // ScanState is the application's tracked block of its own id.
        ASSERT_NE(CList, nullptr);
        EXPECT_EQ(GlobalSize(hScanState), static_cast<DWORD>(SCAN_STATE_SIZE));
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());

    // The driver was told to let go, with no owner and no text, and freed;
    // what is left allocated is the driver's own.
    EXPECT_EQ(Ini("testdrv", "calls"), calls_during + "; " + kFailScanAtEnd);
    EXPECT_EQ(hScanLibrary, 0);
    EXPECT_EQ(GetModuleHandle("TESTDRV"), 0);
    EXPECT_EQ(CList, nullptr);
    EXPECT_EQ(PixTest_GlobalBlockCount(),
              blocks_before + static_cast<unsigned>(std::stoul(Ini("testdrv", "held"))));
    EXPECT_TRUE(TranscriptWith("msgbox caption=\" Message \"").empty());
}

// A driver that is missing, lacks its open or fails to open: the start-up
// reports it after the About box has been queued, and the application
// runs on without a scanner.
struct DriverFailure {
    const char* name;
    const char* sdv;
    const char* open_mode; // the test driver's "open" key
    const char* message;
    bool loaded; // the library loads: FailScan is called at the end
};

class DriverFailureTest : public SessionTest,
                          public ::testing::WithParamInterface<DriverFailure> {};

TEST_P(DriverFailureTest, IsReportedAndTheApplicationStaysUsable) {
    const DriverFailure& c = GetParam();
    SetIni("scanr", "sdv", c.sdv);
    SetIni("testdrv", "open", c.open_mode);
    const unsigned blocks_before = PixTest_GlobalBlockCount();
    ContinueAbout();
    Answer(" Message ", "OK");
    WaitFor("main window shown",
            [] { return pixauto::find_window(" Pixora 100 ", "Pixora") != 0; });
    Do("check the session without a scanner", [] {
        EXPECT_EQ(hSINFO, 0);
        EXPECT_EQ(Rect.bottom, 0);
        for (const char* item : {"&Open", "Sca&n", "E&xit", "A&bout Pixora 100"})
            EXPECT_EQ(pixauto::menu_item_state(hMainWnd, {"&File", item}) & MF_GRAYED, 0) << item;
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());

    const std::string box = std::string("msgbox caption=\" Message \" text=\"") + c.message +
                            "\" buttons=ok icon=information modal=application answer=ok";
    ASSERT_EQ(TranscriptWith("msgbox caption=\" Message \"").size(), 1u);
    const int about = TranscriptIndex(kAboutShown);
    const int failure = TranscriptIndex(box);
    const int shown = TranscriptIndex(kMainShown);
    ASSERT_GE(about, 0);
    ASSERT_GE(failure, 0);
    EXPECT_LT(about, failure);
    EXPECT_LT(failure, shown);
    EXPECT_GE(TranscriptIndex("window action=destroyed class=\"Pixora\""), 0);

    const std::string calls = Ini("testdrv", "calls");
    EXPECT_EQ(calls.find(kFailScanAtEnd) != std::string::npos, c.loaded) << calls;
    EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_before);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverFailureTest,
    ::testing::Values(
        DriverFailure{"Missing", "nothere.sdv", "", "Scan Library Open Failure", false},
        DriverFailure{"NoOpenExport", "tdnoop.sdv", "", "Get Proc Failure", true},
        DriverFailure{"OpenFails", "testdrv.sdv", "fail", "Open Scanner Failure", true},
        DriverFailure{"OpenGivesZero", "testdrv.sdv", "zero", "Open Scanner Failure", true}),
    [](const ::testing::TestParamInfo<DriverFailure>& info) { return info.param.name; });

struct Display {
    const char* adapter;
    int16_t kind;
    int16_t pal_method;
};

class DisplayKindTest : public SessionTest, public ::testing::WithParamInterface<Display> {};

TEST_P(DisplayKindTest, IsFoundAtStartUp) {
    UseAdapter(GetParam().adapter);
    SetIni("scanr", "sdv", "testdrv.sdv");
    ContinueAbout();
    Do("check the display kind", [] {
        EXPECT_EQ(V_DEVICE, GetParam().kind);
        EXPECT_EQ(PalMethod, GetParam().pal_method);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

INSTANTIATE_TEST_SUITE_P(Adapters, DisplayKindTest,
                         ::testing::Values(Display{"vga256", VDEV_VGA256, 0},
                                           Display{"8514", VDEV_8514, 0},
                                           Display{"ega16", VDEV_OTHER, 67}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::string("A") + info.param.adapter;
                         });

TEST_F(StartupTest, SecondInstanceRegistersNoClassesAndStillMakesItsWindow) {
    SetIni("scanr", "sdv", "testdrv.sdv");
    ContinueAbout();
    Exit();
    ASSERT_EQ(Run(), 0);
    ASSERT_TRUE(StepsDone());
    ASSERT_EQ(TranscriptWith(kMainShown).size(), 1u);

    // With an earlier instance the classes are the ones it registered.
    ContinueAbout();
    Exit();
    EXPECT_EQ(Run(Instance()), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(TranscriptWith(kMainShown).size(), 2u);

    // Without one the classes are registered again, which fails while
    // they exist: no window.
    EXPECT_EQ(Run(0), 0);
    EXPECT_EQ(TranscriptWith(kMainShown).size(), 2u);
    EXPECT_EQ(CList, nullptr);
}

// A global block that cannot be had, or locked, during the main window's
// creation. The allocations are counted from WINMAIN on: the list header
// (1), then each tracked block as record, block, node: hPrePal (2-4),
// hTmpPal (5-7), ScanState (8-10). The locks: the header (1), hPrePal's
// record (2) and node (3), then hPrePal itself to save the palette (4).
struct AllocFailure {
    const char* name;
    unsigned nth_alloc;
    unsigned nth_lock;
    std::vector<std::string> messages;
    bool window; // the main window is made all the same
};

class AllocFailureTest : public SessionTest, public ::testing::WithParamInterface<AllocFailure> {};

TEST_P(AllocFailureTest, IsReported) {
    const AllocFailure& c = GetParam();
    SetIni("scanr", "sdv", "testdrv.sdv");
    const unsigned blocks_before = PixTest_GlobalBlockCount();
    const auto colours_before = SysColors();
    for (size_t i = 0; i < c.messages.size(); ++i)
        PixTest_QueueMessageBoxAnswer(IDOK);
    if (c.window) {
        ContinueAbout();
        Exit();
    }
    (void)Instance();
    if (c.nth_alloc != 0)
        PixTest_FailGlobalAlloc(c.nth_alloc);
    if (c.nth_lock != 0)
        PixTest_FailGlobalLock(c.nth_lock);
    EXPECT_EQ(Run(), 0);

    std::vector<std::string> shown;
    for (const std::string& line : TranscriptWith("msgbox caption=\" Message \""))
        shown.push_back(line.substr(0, line.find("\" buttons")));
    std::vector<std::string> expected;
    for (const std::string& m : c.messages)
        expected.push_back("msgbox caption=\" Message \" text=\"" + m);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(TranscriptWith(kMainShown).size(), c.window ? 1u : 0u);
    EXPECT_EQ(CList, nullptr);
    EXPECT_EQ(SysColors(), colours_before);
    if (!c.window) {
        EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, AllocFailureTest,
    ::testing::Values(
        AllocFailure{"StartupPalette", 3, 0, {"Allocation of Global Mem Failed"}, false},
        AllocFailure{"TempPalette", 6, 0, {"Allocation of temp palette failed"}, false},
        AllocFailure{"StartupPaletteLock", 0, 4, {"Allocation of Global Mem Failed"}, false},
        AllocFailure{
            "ScanState", 9, 0, {"Allocation of Global Mem Failed", "Open Scanner Failure"}, true}),
    [](const ::testing::TestParamInfo<AllocFailure>& info) { return info.param.name; });

} // namespace
