// Buttons clicked through the mouse and the keyboard: push buttons, check
// boxes and radio groups.
#include "ctl_support.h"

namespace {

using ctl_test::CtlTest;

// Mouse and key input goes to live button windows, and the effect is read back as state by
// message, as a pixel of the face, or as notifications in the parent's log. make() pumps before it
// returns, so a button is ready for input at once. The log grows through a test, so got() and
// codes() see everything since it was last cleared.
class CtlButtonTest : public CtlTest {};

TEST_F(CtlButtonTest, PushButtonClicksOnlyWhenReleasedInside) {
    struct Case {
        const char* label;
        int release_x, release_y;
        bool clicked;
    } cases[] = {
        {"inside", 40, 20, true},
        {"outside", 300, 200, false},
        {"outside and back", 40, 20, true},
    };
    // The button spans x 10 to 89 and y 10 to 33: (30, 20) and (40, 20) are inside, while (300,
    // 200) is outside it but still over the 400 by 300 parent.
    const HWND b = make("BUTTON", BS_PUSHBUTTON, "OK", IDOK, 10, 10, 80, 24);
    for (const Case& c : cases) {
        // One button serves all cases; without this the click logged by "inside" would make got()
        // true for "outside".
        wm::log().clear();
        wm::move(30, 20);
        wm::down(30, 20);
        wm::pump();
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 4) << c.label;
        // The pushed bit must drop while the mouse button is still held outside, and a release
        // back at (40, 20) must still click.
        if (std::string(c.label) == "outside and back") {
            wm::move(300, 200);
            wm::pump();
            EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 0) << c.label;
        }
        wm::move(c.release_x, c.release_y);
        wm::up(c.release_x, c.release_y);
        wm::pump();
        EXPECT_EQ(got(IDOK, BN_CLICKED), c.clicked) << c.label;
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 4, 0) << c.label;
    }
}

TEST_F(CtlButtonTest, SpaceClicksTheFocusedButton) {
    const HWND b = make("BUTTON", BS_PUSHBUTTON, "Go", 7, 10, 10, 80, 24);
    SetFocus(b);
    key(VK_SPACE);
    EXPECT_EQ(codes(7), (std::vector<WORD>{BN_CLICKED}));
}

TEST_F(CtlButtonTest, PressedLookInvertsTheFace) {
    make("BUTTON", BS_PUSHBUTTON, "", 7, 10, 10, 80, 24);
    const COLORREF before = wm::pixel(50, 15);
    wm::move(50, 20);
    wm::down(50, 20);
    wm::pump();
    EXPECT_NE(wm::pixel(50, 15), before);
    wm::up(50, 20);
    wm::pump();
    EXPECT_EQ(wm::pixel(50, 15), before);
}

TEST_F(CtlButtonTest, AutoRadioUnchecksTheRestOfItsGroupOnly) {
    // WS_GROUP starts a group that runs in creation order up to the next control with WS_GROUP:
    // r1, r2 and r3 form one, and other begins the next.
    const HWND r1 = make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, "Inch", 300, 10, 10, 100, 20);
    const HWND r2 = make("BUTTON", BS_AUTORADIOBUTTON, "cm", 301, 10, 40, 100, 20);
    const HWND r3 = make("BUTTON", BS_AUTORADIOBUTTON, "Pixel", 302, 10, 70, 100, 20);
    const HWND other =
        make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, "Other", 310, 10, 100, 100, 20);
    // Set before the clicks, so that the last check can tell whether they reached beyond the first
    // group.
    SendMessage(other, BM_SETCHECK, 1, 0);

    click_at(15, 20);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 1);
    click_at(15, 80);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
    EXPECT_TRUE(got(302, BN_CLICKED));
}

TEST_F(CtlButtonTest, CheckBoxes) {
    const HWND manual = make("BUTTON", BS_CHECKBOX, "Manual", 1, 10, 10, 100, 20);
    const HWND automatic = make("BUTTON", BS_AUTOCHECKBOX, "Auto", 2, 10, 40, 100, 20);
    click_at(15, 20);
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 0); // the parent checks it
    EXPECT_TRUE(got(1, BN_CLICKED));
    SendMessage(manual, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 1);
    click_at(15, 50);
    EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 1);
    // A quick second click on the same spot must toggle too, from 1 back to 0.
    click_at(15, 50);
    EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 0);
}

TEST_F(CtlButtonTest, RadioDoubleClickAndGroupBoxPassesClicksThrough) {
    // The box covers x 5 to 204 and y 5 to 104, so (20, 40) lies within both it and the radio
    // button.
    make("BUTTON", BS_GROUPBOX, "Units", 50, 5, 5, 200, 100);
    const HWND r = make("BUTTON", BS_RADIOBUTTON, "Inch", 300, 15, 30, 100, 20);
    click_at(20, 40);
    // With no move in between, this press counts as a double click and is reported by its own
    // code, not by a second BN_CLICKED.
    click_at(20, 40);
    EXPECT_EQ(codes(300), (std::vector<WORD>{BN_CLICKED, BN_DOUBLECLICKED}));
    EXPECT_EQ(GetFocus(), r);
    EXPECT_TRUE(codes(50).empty());
}

TEST_F(CtlButtonTest, DialogCodesAndDefaultStyle) {
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        const HWND b = make("BUTTON", c.style, "x", 9, 10, 10, 80, 24);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(b);
    }
    const HWND b = make("BUTTON", BS_PUSHBUTTON, "OK", 1, 10, 10, 80, 24);
    // The dialog code must follow the current style rather than the one given at creation, so a
    // live button is switched there and back.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

} // namespace
