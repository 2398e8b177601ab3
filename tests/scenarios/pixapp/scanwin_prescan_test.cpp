// The prescan through the scan control dialog with scanr.sdv and the
// scanner emulator: what the driver is asked for, what "prescan.tmp"
// holds, and the bed's pixels against the emulator's document reduced the
// same way (gray sample, gamma, 64 levels), each line but the last
// without its last pixel, one pixel in from the area's corner.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/menu_items.h"
#include "core/pixapp.h"
#include "pixora/scanrec.h"
#include "pixplat/automation.h"
#include "render/edit_img.h"
#include "scan/scan.h"
#include "scan/scntrl.h"
#include "scanwin_session.h"

namespace {

ScanStateRec State() {
    ScanStateRec s{};
    const auto* p = static_cast<const ScanStateRec*>(GlobalLock(hScanState));
    if (p != nullptr) {
        s = *p;
        GlobalUnlock(hScanState);
    }
    return s;
}

// Bed pixels of a prescan of the area: the level of document pixel
// (l + x, t + y), shifted right by shift, at bed (l + 1 + x, t + 1 + y) for
// x < width - 1 and y < lines - 1.
void ExpectPrescanPicture(const std::vector<uint8_t>& bed, const RECT& area, int shift = 0) {
    int bad = 0;
    for (int y = 0; y + 1 < area.bottom - area.top && bad < 5; ++y)
        for (int x = 0; x + 1 < area.right - area.left && bad < 5; ++x) {
            const int bx = area.left + 1 + x, by = area.top + 1 + y;
            if (bx >= kBedWidth || by >= kBedHeight)
                continue;
            const uint8_t want = static_cast<uint8_t>(
                ScanWinTest::PrescanLevel(area.left + x, area.top + y) >> shift);
            const uint8_t got = bed[size_t(by) * kBedWidth + size_t(bx)];
            if (got != want) {
                ADD_FAILURE() << "bed pixel (" << bx << ", " << by << "): " << int(got)
                              << ", expected level " << int(want);
                ++bad;
            }
        }
}

// On each kind of display: the 256-colour ones show level v as index v
// with the DAC's 256 entries (i, i, i), which keep their low six bits; the
// 16-colour one shows the eight grays of Pal8, level v as index v / 8.
class FullBedTest : public ScanWinTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullBedTest, PrescanShowsTheDocument) {
    const std::string adapter = GetParam();
    const bool sixteen = adapter == "ega16";
    UseAdapter(GetParam());
    auto emu = StartScanner();
    OpenScanWindow();
    Do("full bed", [] { EXPECT_EQ(Text(IDD_RIGHT), "4.00"); });
    Prescan();
    Do("check", [this, sixteen] {
        ASSERT_NE(Found("prescan.tmp"), "");
        EXPECT_EQ(std::filesystem::file_size(Found("prescan.tmp")), 200u * 320u);
        const ScanStateRec s = State();
        EXPECT_EQ(+s.width, 200);
        EXPECT_EQ(+s.height, 320);
        EXPECT_EQ(+s.x_resolution, 50.0f);
        EXPECT_EQ(rcPrescan.right, 200);
        EXPECT_EQ(rcPrescan.bottom, 320);

        const std::vector<uint8_t> bed = Bed();
        ExpectPrescanPicture(bed, RECT{0, 0, 200, 320}, sixteen ? 3 : 0);
        // The full area's outline runs along the bed's top row and left
        // column, white turned black; its right and bottom edges lie just
        // outside the bed.
        for (int x = 0; x < kBedWidth; ++x)
            EXPECT_EQ(bed[size_t(x)], 0) << x;
        for (int y = 0; y < kBedHeight; ++y)
            EXPECT_EQ(bed[size_t(y) * kBedWidth], 0) << y;

        BYTE regs[8] = {};
        const Palette dac = ReadPalette(V_DEVICE, regs);
        if (sixteen) {
            EXPECT_EQ(std::vector<BYTE>(dac.begin(), dac.begin() + 24),
                      std::vector<BYTE>(Pal8, Pal8 + 24));
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(regs[i], i);
        } else {
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(dac[3 * i + 1], i & 63) << i;
        }
        // The rulers' ticks are drawn on this display too.
        for (HWND ruler : {hWnd_RuleX, hWnd_RuleY}) {
            const std::vector<uint8_t> r = Indices(ruler);
            EXPECT_GT(std::count(r.begin(), r.end(), 0), 100);
        }
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    const std::vector<std::string> cmds = emu->commands();
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "A00,100,0,160;"), cmds.end());
    EXPECT_EQ(emu->lines_starting("S< SIZE "),
              std::vector<std::string>{"S< SIZE width=200 height=320"});
    EXPECT_EQ(emu->lines_starting("S< LINE ").size(), 320u);
    EXPECT_EQ(emu->lines_starting("PROTO "), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Adapters, FullBedTest, ::testing::Values("vga256", "8514", "ega16"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("A") + info.param;
                         });

// An area of odd width is made one pixel narrower before the driver is
// asked; one of odd height is scanned in whole steps of the scanner (two
// bed pixels), and the bed shows the lines it gave.
struct AreaCase {
    const char* name;
    POINT to; // drag from (10, 10)
    const char* frame;
    RECT prescanned;
    const char* right_shown;
};

class OddAreaTest : public ScanWinTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(OddAreaTest, IsScannedInWholeSteps) {
    const AreaCase& c = GetParam();
    auto emu = StartScanner();
    OpenScanWindow();
    Do("drag", [&c] { EXPECT_TRUE(pixauto::drag(hWnd_ScanBed, POINT{10, 10}, c.to)); });
    Do("dragged", [&c] {
        pixauto::pump_until_idle();
        EXPECT_EQ(Rect.right, c.to.x);
        EXPECT_EQ(Rect.bottom, c.to.y);
    });
    Prescan();
    Do("check", [&c] {
        EXPECT_EQ(rcPrescan.left, c.prescanned.left);
        EXPECT_EQ(rcPrescan.top, c.prescanned.top);
        EXPECT_EQ(rcPrescan.right, c.prescanned.right);
        EXPECT_EQ(rcPrescan.bottom, c.prescanned.bottom);
        EXPECT_EQ(Rect.right, c.prescanned.right);
        EXPECT_EQ(Text(IDD_RIGHT), c.right_shown);
        const std::vector<uint8_t> bed = Bed();
        ExpectPrescanPicture(bed, c.prescanned);
        // The lines' last pixel is not shown: the column after the others
        // is the area's right edge, its outline black on white.
        for (int y = c.prescanned.top + 1; y < c.prescanned.bottom; ++y)
            EXPECT_EQ(bed[size_t(y) * kBedWidth + size_t(c.prescanned.right)], 0) << y;
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(TranscriptWith("Prescan Failure").empty());
    const std::vector<std::string> cmds = emu->commands();
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), c.frame), cmds.end()) << c.frame;
}

INSTANTIATE_TEST_SUITE_P(
    Areas, OddAreaTest,
    ::testing::Values(AreaCase{"OddWidth", {111, 60}, "A05,50,5,25;", {10, 10, 110, 60}, "2.20"},
                      AreaCase{"OddHeight", {110, 61}, "A05,50,5,25;", {10, 10, 110, 60}, "2.20"}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

// Without a scanner the driver reports, then "Prescan Failure"; no
// prescan is left, the bed shows only the outline, and Open is usable.
TEST_F(ScanWinTest, APrescanThatFailsIsReportedAndLeavesNoPrescan) {
    setenv("PIXORA_COM1", (dir() / "no-scanner").c_str(), 1);
    OpenScanWindow();
    Click(IDD_PRESCAN);
    Answer(" ScanDriver Message ", "OK");
    Answer(" Message ", "OK");
    Do("failed", [this] {
        pixauto::pump_until_idle();
        EXPECT_EQ(bPrescan, 0);
        EXPECT_EQ(Found("prescan.tmp"), "");
        EXPECT_EQ(GetMenuState(GetMenu(hMainWnd), IDM_OPEN, MF_BYCOMMAND) & MF_GRAYED, 0u);
        const std::vector<uint8_t> bed = Bed();
        const std::set<int> outline = Outline(Rect);
        for (size_t i = 0; i < bed.size(); ++i)
            ASSERT_EQ(bed[i], outline.count(int(i)) ? 0 : kWhite) << i;
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(TranscriptWith("text=\"Prescan Failure\"").size(), 1u);
}

} // namespace
