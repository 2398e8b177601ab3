// The scan control dialog's units: the full bed shown in each unit, edges
// typed in each unit and taken into Rect in 1/50 inch (or refused with a
// beep and the boxes shown again), and the rulers that follow the unit.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "pixora/scanrec.h"
#include "pixplat/automation.h"
#include "scan/scan.h"
#include "scan/scntrl.h"
#include "scanwin_session.h"

namespace {

void SetResolution(float dpi) {
    auto* s = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    ASSERT_NE(s, nullptr);
    s->x_resolution = s->y_resolution = dpi;
    GlobalUnlock(hScanState);
}

struct FullBedCase {
    int button;
    float dpi;
    const char* name;
    const char* shown[6]; // size across and down, left, top, right, bottom
};

// The full bed (0, 0, 200, 320). Centimetres and millimetres clamp the
// size and the right and bottom edges (10.16 and 16.256 cm, 101.6 and
// 162.56 mm); pixels go by the resolution.
const FullBedCase kFullBed[] = {
    {IDD_INCHES, 50.0f, "Inches", {"4.00", "6.40", "0.00", "0.00", "4.00", "6.40"}},
    {IDD_PIXELS, 100.0f, "Pixels", {"400", "640", "0", "0", "400", "640"}},
    {IDD_PIXELS, 50.0f, "Pixels", {"200", "320", "0", "0", "200", "320"}},
    {IDD_PIXELS, 200.0f, "Pixels", {"800", "1280", "0", "0", "800", "1280"}},
    {IDD_CENTIMETERS, 50.0f, "Centimeters", {"10.0", "16.0", "0.0", "0.0", "10.0", "16.0"}},
    {IDD_MILLIMETERS, 50.0f, "Millimeters", {"100", "160", "0", "0", "100", "160"}},
};

const int kShownIds[6] = {IDD_SIZE_X, IDD_SIZE_Y, IDD_LEFT, IDD_TOP, IDD_RIGHT, IDD_BOTTOM};

TEST_F(ScanWinTest, TheFullBedInEachUnit) {
    OpenScanWindow();
    for (const FullBedCase& c : kFullBed) {
        Do("resolution", [&c] { SetResolution(c.dpi); });
        Click(c.button);
        Do(std::string("shown in ") + c.name, [&c] {
            pixauto::pump_until_idle();
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(c.dpi)));
            EXPECT_EQ(Text(IDD_UNIT_NAME), c.name);
            EXPECT_EQ(IsDlgButtonChecked(hDlgModeless, c.button), 1u);
            EXPECT_EQ(ScanData[SCANDATA_UNIT], c.button - IDD_INCHES);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(Text(kShownIds[i]), c.shown[i]) << kShownIds[i];
            EXPECT_EQ(Rect.right, 200);
            EXPECT_EQ(Rect.bottom, 320);
        });
    }
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

// Edges typed into the boxes: each entry is a box and its text, the last
// one the case's; the edge it moves ends at taken (1/50 inch), or, when
// refused, keeps its value and its box shows it again, with a beep.
struct TypedCase {
    const char* name;
    int button;
    std::vector<std::pair<int, std::string>> typed;
    int16_t taken;   // the edge afterwards
    const char* box; // the last box's text afterwards
    int beeps;
};

class TypedEdgeTest : public ScanWinTest, public ::testing::WithParamInterface<TypedCase> {};

int16_t Edge(int id) {
    switch (id) {
    case IDD_LEFT:
        return Rect.left;
    case IDD_TOP:
        return Rect.top;
    case IDD_RIGHT:
        return Rect.right;
    default:
        return Rect.bottom;
    }
}

TEST_P(TypedEdgeTest, IsTakenInFiftiethsOfAnInchOrRefused) {
    const TypedCase& c = GetParam();
    OpenScanWindow();
    Click(c.button);
    for (const auto& [id, text] : c.typed)
        TypeEdge(id, text);
    Do("check", [&c] {
        const int id = c.typed.back().first;
        EXPECT_EQ(Edge(id), c.taken);
        EXPECT_EQ(Text(id), c.box);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(BeepCount(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypedEdgeTest,
    ::testing::Values(
        TypedCase{"LeftInInches", IDD_INCHES, {{IDD_LEFT, "2.5"}}, 125, "2.5", 0},
        // 2.5 x 19.685 = 49.2 and 25 x 1.9685 = 49.2, truncated.
        TypedCase{"LeftInCentimeters", IDD_CENTIMETERS, {{IDD_LEFT, "2.5"}}, 49, "2.5", 0},
        TypedCase{"LeftInMillimeters", IDD_MILLIMETERS, {{IDD_LEFT, "25"}}, 49, "25", 0},
        // Millimetres are whole: 12.7 is 12, 23 bed pixels.
        TypedCase{"MillimetersAreWhole", IDD_MILLIMETERS, {{IDD_TOP, "12.7"}}, 23, "12.7", 0},
        // A value that is a whole number of bed pixels stays whole.
        TypedCase{"InchesOfWholePixels", IDD_INCHES, {{IDD_LEFT, "0.58"}}, 29, "0.58", 0},
        TypedCase{"PixelsAtTheResolution", IDD_PIXELS, {{IDD_BOTTOM, "300"}}, 300, "300", 0},
        TypedCase{"CommaRefused", IDD_INCHES, {{IDD_LEFT, "1,5"}}, 0, "0.00", 1},
        TypedCase{"MinusRefused", IDD_PIXELS, {{IDD_TOP, "-1"}}, 0, "0", 1},
        TypedCase{"PointRefusedInPixels", IDD_PIXELS, {{IDD_RIGHT, "12.5"}}, 200, "200", 1},
        TypedCase{"PastTheBedRefused", IDD_CENTIMETERS, {{IDD_RIGHT, "10.2"}}, 200, "10.0", 1},
        // At 50 dpi the bed is 200 pixels across, however large a scan the
        // scanner can make.
        TypedCase{"PixelsPastTheBedRefused", IDD_PIXELS, {{IDD_RIGHT, "201"}}, 200, "200", 1},
        // The left edge shows as 24 mm (49 x 0.508 = 24.9): a right edge of
        // 24 equals it and is taken (47), in inches an equal one is not.
        TypedCase{"RightEqualToLeftInMillimeters",
                  IDD_MILLIMETERS,
                  {{IDD_LEFT, "25"}, {IDD_RIGHT, "24"}},
                  47,
                  "24",
                  0},
        TypedCase{"RightEqualToLeftInInches",
                  IDD_INCHES,
                  {{IDD_LEFT, "2.5"}, {IDD_RIGHT, "2.5"}},
                  200,
                  "4.00",
                  1}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

// Going through the boxes without typing changes nothing, even where a
// box shows its edge clamped or rounded (10.16 cm as 10.0, which would be
// 196 read back; 9 as 4 mm, which would be 7).
TEST_F(ScanWinTest, BoxesLeftWithoutTypingKeepTheArea) {
    OpenScanWindow();
    Do("a drag", [] { EXPECT_TRUE(pixauto::drag(hWnd_ScanBed, POINT{7, 9}, POINT{260, 400})); });
    Click(IDD_CENTIMETERS);
    for (int id : {IDD_LEFT, IDD_TOP, IDD_RIGHT, IDD_BOTTOM}) {
        Click(id);
        Do("leave", [] { pixauto::press_key(VK_TAB); });
    }
    Click(IDD_MILLIMETERS);
    Click(IDD_TOP);
    Do("leave", [] { pixauto::press_key(VK_TAB); });
    Do("check", [] {
        pixauto::pump_until_idle();
        EXPECT_EQ(Rect.left, 7);
        EXPECT_EQ(Rect.top, 9);
        EXPECT_EQ(Rect.right, 200);
        EXPECT_EQ(Rect.bottom, 320);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(BeepCount(), 0);
}

// A taken value moves the outline on the bed and the size; the box keeps
// the text as typed.
TEST_F(ScanWinTest, ATakenEdgeMovesTheOutline) {
    OpenScanWindow();
    TypeEdge(IDD_RIGHT, "2");
    TypeEdge(IDD_BOTTOM, "3");
    Do("check", [] {
        pixauto::pump_until_idle();
        EXPECT_EQ(Text(IDD_SIZE_X), "2.00");
        EXPECT_EQ(Text(IDD_SIZE_Y), "3.00");
        EXPECT_EQ(Text(IDD_RIGHT), "2");
        const std::vector<uint8_t> bed = Bed();
        const std::set<int> outline = Outline(RECT{0, 0, 100, 150});
        for (size_t i = 0; i < bed.size(); ++i)
            ASSERT_EQ(bed[i], outline.count(int(i)) ? 0 : kWhite) << i;
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

// The rulers show the scale of the unit: inches for inches and pixels,
// centimetres and millimetres their own.
TEST_F(ScanWinTest, TheRulersFollowTheUnit) {
    auto shown =
        std::make_shared<std::map<int, std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>>();
    OpenScanWindow();
    for (int button : {IDD_INCHES, IDD_PIXELS, IDD_CENTIMETERS, IDD_MILLIMETERS}) {
        Click(button);
        Do("rulers", [shown, button] {
            pixauto::pump_until_idle();
            (*shown)[button] = {Indices(hWnd_RuleX), Indices(hWnd_RuleY)};
        });
    }
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    const auto& inches = (*shown)[IDD_INCHES];
    EXPECT_EQ((*shown)[IDD_PIXELS], inches);
    EXPECT_NE((*shown)[IDD_CENTIMETERS].first, inches.first);
    EXPECT_NE((*shown)[IDD_CENTIMETERS].second, inches.second);
    EXPECT_NE((*shown)[IDD_MILLIMETERS].first, (*shown)[IDD_CENTIMETERS].first);
    EXPECT_NE((*shown)[IDD_MILLIMETERS].second, (*shown)[IDD_CENTIMETERS].second);
    // Each shows black ticks on white.
    for (const auto& [button, rulers] : *shown)
        for (const std::vector<uint8_t>* r : {&rulers.first, &rulers.second}) {
            size_t black = 0;
            for (uint8_t v : *r)
                black += v == 0;
            EXPECT_GT(black, 100u) << button;
            EXPECT_LT(black, r->size() / 2) << button;
        }
}

} // namespace
