// The selection dragged on the scan bed: held to the bed, ordered on
// release, a click that selects nothing, Shift keeping the anchor, and an
// outline that inverts the picture under it and leaves it as it was when
// it goes. The bed's pixels are read from the display.
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "pixplat/automation.h"
#include "scan/scan.h"
#include "scan/scanbed.h"
#include "scan/scntrl.h"
#include "scanwin_session.h"

namespace {

// The bed shows white with the outline of r in black, nothing else.
void ExpectOnlyOutline(const std::vector<uint8_t>& bed, const RECT& r) {
    const std::set<int> outline = ScanWinTest::Outline(r);
    int bad = 0;
    for (size_t i = 0; i < bed.size() && bad < 5; ++i) {
        const uint8_t want = outline.count(int(i)) ? 0 : kWhite;
        if (bed[i] != want) {
            ADD_FAILURE() << "bed pixel (" << i % kBedWidth << ", " << i / kBedWidth
                          << "): " << int(bed[i]) << ", expected " << int(want);
            ++bad;
        }
    }
}

void ExpectRect(const RECT& r) {
    EXPECT_EQ(Rect.left, r.left);
    EXPECT_EQ(Rect.top, r.top);
    EXPECT_EQ(Rect.right, r.right);
    EXPECT_EQ(Rect.bottom, r.bottom);
}

struct DragCase {
    const char* name;
    POINT from, to;
    RECT selected;
    const char* shown[6]; // size across and down, left, top, right, bottom
};

class DragTest : public ScanWinTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, SelectsWithinTheBed) {
    const DragCase& c = GetParam();
    OpenScanWindow();
    Do("drag", [&c] { EXPECT_TRUE(pixauto::drag(hWnd_ScanBed, c.from, c.to, 6)); });
    Do("check", [&c] {
        pixauto::pump_until_idle();
        EXPECT_EQ(bTrack, 0);
        EXPECT_EQ(GetCapture(), 0);
        ExpectRect(c.selected);
        const int ids[6] = {IDD_SIZE_X, IDD_SIZE_Y, IDD_LEFT, IDD_TOP, IDD_RIGHT, IDD_BOTTOM};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Text(ids[i]), c.shown[i]) << ids[i];
        ExpectOnlyOutline(Bed(), c.selected);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(DragCase{"Down",
                               {30, 40},
                               {150, 250},
                               {30, 40, 150, 250},
                               {"2.40", "4.20", "0.60", "0.80", "3.00", "5.00"}},
                      // The right and bottom edges stop at the bed's, 200 and 320.
                      DragCase{"BeyondTheBed",
                               {50, 60},
                               {260, 400},
                               {50, 60, 200, 320},
                               {"3.00", "5.20", "1.00", "1.20", "4.00", "6.40"}},
                      // Up and to the left: ordered when the button is let go.
                      DragCase{"UpAndLeft",
                               {150, 250},
                               {30, 40},
                               {30, 40, 150, 250},
                               {"2.40", "4.20", "0.60", "0.80", "3.00", "5.00"}},
                      DragCase{"PastTheTopLeftCorner",
                               {150, 250},
                               {-30, -40},
                               {0, 0, 150, 250},
                               {"3.00", "5.00", "0.00", "0.00", "3.00", "5.00"}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST_F(ScanWinTest, AClickWithoutMovementLeavesNoOutline) {
    OpenScanWindow();
    Do("click", [] { EXPECT_TRUE(pixauto::click_at(hWnd_ScanBed, 80, 90)); });
    Do("check", [] {
        pixauto::pump_until_idle();
        ExpectRect(RECT{80, 90, 80, 90});
        EXPECT_EQ(Text(IDD_SIZE_X), "0.00");
        EXPECT_EQ(Text(IDD_SIZE_Y), "0.00");
        // The full bed's outline went with the press.
        const std::vector<uint8_t> bed = Bed();
        for (size_t i = 0; i < bed.size(); ++i)
            ASSERT_EQ(bed[i], kWhite) << i % kBedWidth << ", " << i / kBedWidth;
        // A repaint of the empty area draws no outline either.
        InvalidateRect(hWnd_ScanBed, nullptr, TRUE);
        pixauto::pump_until_idle();
        EXPECT_EQ(Bed(), bed);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

TEST_F(ScanWinTest, ShiftKeepsTheAnchor) {
    OpenScanWindow();
    Do("drag", [] { EXPECT_TRUE(pixauto::drag(hWnd_ScanBed, POINT{30, 40}, POINT{150, 250})); });
    DragOnBed({{100, 120}}, true);
    Do("check", [] {
        pixauto::pump_until_idle();
        ExpectRect(RECT{30, 40, 100, 120});
        ExpectOnlyOutline(Bed(), RECT{30, 40, 100, 120});
    });
    // Shift with the anchor below and right of the new point: the area is
    // ordered as after any drag.
    DragOnBed({{10, 20}}, true);
    Do("ordered", [] {
        pixauto::pump_until_idle();
        ExpectRect(RECT{10, 20, 30, 40});
        ExpectOnlyOutline(Bed(), RECT{10, 20, 30, 40});
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

// Over a prescan: the drag goes out and comes back; afterwards the picture
// is as the prescan left it except for the one outline of the area,
// inverted (level v shows as 255 - v, which the DAC shows as 63 - v), and
// the outline of the full bed that was there before has gone. A repaint
// shows the same.
TEST_F(ScanWinTest, DraggingBackLeavesThePrescanPictureUnchanged) {
    auto emu = StartScanner();
    auto before = std::make_shared<std::vector<uint8_t>>();
    OpenScanWindow();
    Prescan();
    Do("prescanned", [before] { *before = Bed(); });
    DragOnBed({{40, 50}, {100, 150}, {160, 280}, {199, 319}, {100, 150}, {60, 90}});
    Do("check", [before] {
        pixauto::pump_until_idle();
        ExpectRect(RECT{40, 50, 60, 90});
        const std::set<int> outline = Outline(RECT{40, 50, 60, 90});
        const std::vector<uint8_t> bed = Bed();
        int bad = 0;
        for (int y = 0; y < kBedHeight && bad < 5; ++y)
            for (int x = 0; x < kBedWidth && bad < 5; ++x) {
                const size_t i = size_t(y) * kBedWidth + size_t(x);
                uint8_t want = (*before)[i];
                if (x == 0 || y == 0)
                    want = kWhite;
                if (outline.count(int(i)))
                    want = static_cast<uint8_t>(255 - want);
                if (bed[i] != want) {
                    ADD_FAILURE() << "bed pixel (" << x << ", " << y << "): " << int(bed[i])
                                  << ", expected " << int(want);
                    ++bad;
                }
            }
        InvalidateRect(hWnd_ScanBed, nullptr, TRUE);
        pixauto::pump_until_idle();
        EXPECT_EQ(Bed(), bed) << "a repaint shows what the drag left";
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

} // namespace
