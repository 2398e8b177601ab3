// The scanning window in the session: the File commands it grays and
// gives back, the driver's setup dialog from Options, and the last
// prescan shown again at once when the window is opened again.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/menu_items.h"
#include "core/pixapp.h"
#include "pixora/scanrec.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "scan/scan.h"
#include "scan/scntrl.h"
#include "scanwin_session.h"

namespace {

std::vector<int> Grayed() {
    std::vector<int> out;
    for (int id : {IDM_OPEN, IDM_CLOSE, IDM_SAVE, IDM_SAVEAS, IDM_SCAN, IDM_EXIT, IDM_ABOUT})
        if (GetMenuState(GetMenu(hMainWnd), static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED)
            out.push_back(id);
    return out;
}

const std::vector<int> kScanningGrayed = {IDM_OPEN, IDM_CLOSE, IDM_SAVE, IDM_SAVEAS, IDM_SCAN};
const std::vector<int> kIdleGrayed = {IDM_CLOSE, IDM_SAVE, IDM_SAVEAS};

TEST_F(ScanWinTest, OpenGraysTheFileCommandsAndCancelGivesScanAndOpenBack) {
    OpenScanWindow();
    Do("scanning", [] {
        EXPECT_EQ(Grayed(), kScanningGrayed);
        EXPECT_EQ(pixauto::window_text(hDlgModeless), "Scan Control");
        EXPECT_EQ(GetActiveWindow(), hDlgModeless);
        EXPECT_EQ(Text(IDD_SCANNER), "Sharp JX-100");
        EXPECT_EQ(Text(IDD_UNIT_NAME), "Inches");
        EXPECT_EQ(IsDlgButtonChecked(hDlgModeless, IDD_INCHES), 1u);
        EXPECT_TRUE(IsChild(hMainWnd, hWnd_ScanBed));
    });
    // A second Scan command while the window is open opens nothing more.
    Do("Scan again", [] { SendMessage(hMainWnd, WM_COMMAND, IDM_SCAN, 0); });
    Do("one window",
       [] { EXPECT_EQ(pixauto::find_window("Scan Control", "PixDialog"), hDlgModeless); });
    Click(IDD_CANCEL);
    Do("cancelled", [] {
        EXPECT_EQ(hWndPopUp, 0);
        EXPECT_EQ(hDlgModeless, 0);
        EXPECT_EQ(pixauto::find_window("Scan Control"), 0);
        EXPECT_EQ(Grayed(), kIdleGrayed);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

// A scan that fails (here for want of disk space) leaves Scan and Open
// usable; so does declining it.
TEST_F(ScanWinTest, AFailedOrDeclinedScanGivesScanAndOpenBack) {
    OpenScanWindow();
    Do("short of disk", [] { PixTest_SetDiskSpace(1 << 20, 1000); });
    Click(IDD_SCAN);
    Answer("Scan", "OK");
    Then("shortage reported", [] {
        const HWND box = pixauto::find_window(" Message ", "PixMessageBox");
        if (box != 0)
            pixauto::answer_message_box("OK");
        return box != 0;
    });
    Do("failed", [] {
        pixauto::pump_until_idle();
        EXPECT_EQ(hWndPopUp, 0);
        EXPECT_EQ(Grayed(), kIdleGrayed);
        PixTest_SetDiskSpace(0, 0);
    });
    Menu({"&File", "Sca&n"});
    WaitFor("dialog again", [] { return hDlgModeless != 0; });
    Click(IDD_SCAN);
    Answer("Scan", "Cancel");
    Do("declined", [] { EXPECT_EQ(Grayed(), kIdleGrayed); });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(TranscriptWith("text=\"DISK: Need 256128 bytes Have ").size(), 1u);
    EXPECT_EQ(Found("image.pxf"), "");
}

// Options hides the dialog while the driver's setup dialog runs, and
// removes an old raw scan file first.
TEST_F(ScanWinTest, OptionsRunsTheDriversSetupDialog) {
    std::ofstream(path("image.pxf")) << "old scan";
    OpenScanWindow();
    Click(IDD_OPTIONS);
    WaitFor("setup dialog", [] { return pixauto::find_window("Setup Sharp JX-100") != 0; });
    Do("dialog hidden", [this] {
        EXPECT_FALSE(IsWindowVisible(hDlgModeless));
        EXPECT_EQ(Found("image.pxf"), "");
        const HWND setup = pixauto::find_window("Setup Sharp JX-100");
        EXPECT_TRUE(pixauto::click(pixauto::find_control_by_text(setup, "CANCEL")));
    });
    WaitFor("setup gone", [] { return pixauto::find_window("Setup Sharp JX-100") == 0; });
    Do("dialog back", [] {
        EXPECT_TRUE(IsWindowVisible(hDlgModeless));
        EXPECT_EQ(Text(IDD_RIGHT), "4.00");
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

// The setup dialog's threshold line in black-and-white mode is "Threshold "
// alone until the B/W dialog has shown its number, then that number.
TEST_F(ScanWinTest, ThresholdLineWaitsForTheBWDialog) {
    constexpr int kThresholdLine = 506, kBWButton = 136, kSubOk = 900;
    static constexpr int kSubEdit = 400;
    ContinueAbout();
    Do("black and white", [] {
        auto* s = static_cast<ScanStateRec*>(GlobalLock(hScanState));
        ASSERT_NE(s, nullptr);
        s->scan_mode = 3;
        s->threshold = 128;
        GlobalUnlock(hScanState);
    });
    Menu({"&File", "Sca&n"});
    WaitFor("dialog", [] { return hDlgModeless != 0; });
    Click(IDD_OPTIONS);
    WaitFor("setup dialog", [] { return pixauto::find_window("Setup Sharp JX-100") != 0; });
    std::string before, shown, after;
    Do("open the B/W dialog", [&] {
        const HWND setup = pixauto::find_window("Setup Sharp JX-100");
        before = pixauto::window_text(pixauto::find_control(setup, kThresholdLine));
        EXPECT_TRUE(pixauto::click(pixauto::find_control(setup, kBWButton)));
    });
    // The B/W dialog has no caption: it is the active window with the
    // number field.
    const auto bw_dialog = [] {
        const HWND active = GetActiveWindow();
        return active != 0 && pixauto::find_control(active, kSubEdit) != 0 ? active : HWND(0);
    };
    WaitFor("B/W dialog", [&] { return bw_dialog() != 0; });
    Do("OK", [&] {
        shown = pixauto::window_text(pixauto::find_control(bw_dialog(), kSubEdit));
        EXPECT_TRUE(pixauto::click(pixauto::find_control(bw_dialog(), kSubOk)));
    });
    WaitFor("B/W dialog gone", [&] { return bw_dialog() == 0; });
    Do("the line again, and Cancel", [&] {
        const HWND setup = pixauto::find_window("Setup Sharp JX-100");
        after = pixauto::window_text(pixauto::find_control(setup, kThresholdLine));
        EXPECT_TRUE(pixauto::click(pixauto::find_control_by_text(setup, "CANCEL")));
    });
    WaitFor("setup gone", [] { return pixauto::find_window("Setup Sharp JX-100") == 0; });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(before, "Threshold ");
    EXPECT_EQ(shown, "128");
    EXPECT_EQ(after, "Threshold 128");
}

// The prescan outlives the window: opened again, the bed shows it at once,
// in the gray palette, without another transfer; closed, the start-up
// palette is back.
TEST_F(ScanWinTest, ReopeningRepaintsTheLastPrescanAtOnce) {
    auto emu = StartScanner();
    auto before = std::make_shared<std::vector<uint8_t>>();
    auto startup_dac = std::make_shared<Palette>();
    ContinueAbout();
    Do("start-up palette", [startup_dac] { *startup_dac = ReadPalette(VDEV_VGA256); });
    Menu({"&File", "Sca&n"});
    WaitFor("dialog", [] { return hDlgModeless != 0; });
    Prescan();
    Do("prescanned", [before] { *before = Bed(); });
    Click(IDD_CANCEL);
    Do("start-up palette back", [startup_dac] {
        pixauto::pump_until_idle();
        EXPECT_EQ(ReadPalette(VDEV_VGA256), *startup_dac);
    });
    Menu({"&File", "Sca&n"});
    WaitFor("dialog again", [] { return hDlgModeless != 0; });
    Do("shown again", [before] {
        pixauto::pump_until_idle();
        EXPECT_EQ(Bed(), *before);
        const Palette dac = ReadPalette(VDEV_VGA256);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(dac[3 * i], i & 63) << i;
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(emu->lines_starting("TRANSFER ").size(), 2u) << "one start and one end";
}

} // namespace
