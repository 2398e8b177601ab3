// Input: hit testing, the scroll messages of a window's scroll bars,
// double clicks, capture, ClipCursor, activation and focus, keys, the
// hardware input switch, disabled windows and the clicks on the frame.
#include <vector>

#include <gtest/gtest.h>

#include "wm_support.h"

namespace {

using namespace wm;
using K = pix::InputEvent::Kind;

// A test here makes windows whose procedure writes to a shared log, injects events at screen
// positions, calls pump() to have them handled, and compares the log with an exact list. Clearing
// the log just before the injection matters: creating and activating windows logs messages too,
// which would otherwise count as answers to the input.
class InputTest : public WmTest {
  protected:
    // The input switch and the cursor clip belong to no window, so destroying windows would not
    // undo them. Restoring them here, and not at the end of a test, covers a test that a failed
    // ASSERT leaves early; the next test would otherwise start with its input dropped or its
    // cursor held in a rectangle.
    void TearDown() override {
        EnableHardwareInput(TRUE);
        ClipCursor(nullptr);
        WmTest::TearDown();
    }

    // A window with every part of a frame, at (100, 50), 300 x 200.
    static HWND framed() {
        return top("Framed", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE, 100, 50,
                   300, 200);
    }

    // WM_MOUSEMOVE is left out on purpose: the cursor's travel to a click would otherwise upset
    // the exact lists the tests compare with.
    static std::vector<UINT> mouse_messages(HWND h) {
        return messages(h, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                            WM_RBUTTONUP, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK});
    }
    // WM_SYSCHAR is not in this filter, so a letter typed with Alt shows up as its WM_SYSKEYDOWN
    // and WM_SYSKEYUP alone.
    static std::vector<UINT> key_messages(HWND h) {
        return messages(h, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR});
    }
};

// One point of the frame and the HT code expected there. Coordinates count from the window's top
// left corner, so a negative one lies outside.
struct HitCase {
    const char* label;
    int x, y; // window coordinates
    int hit;
};

// Points are worked out from the system metrics, not written as fixed pixels, so the test holds
// for other frame and box sizes. The boxes are as wide as SM_CXSIZE and sit side by side inside
// the frame.
TEST_F(InputTest, HitTestFindsEachPartOfTheFrame) {
    const HWND h = framed();
    const int f = GetSystemMetrics(SM_CXFRAME);
    const int box = GetSystemMetrics(SM_CXSIZE);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const int cap = f + 5; // a row of the caption bar
    // From the right edge the maximise box comes first and the minimise box second, hence one box
    // width more for the latter. The column at x 1 answers HTBORDER although the style has a
    // sizing frame.
    const HitCase cases[] = {
        {"caption", 150, cap, HTCAPTION},
        {"system box", f + box / 2, cap, HTSYSMENU},
        {"maximise box", 300 - f - box / 2, cap, HTZOOM},
        {"minimise box", 300 - f - box - box / 2, cap, HTREDUCE},
        {"client", 150, 100, HTCLIENT},
        {"vertical bar", 300 - f - bar / 2, 100, HTVSCROLL},
        {"horizontal bar", 150, 200 - f - bar / 2, HTHSCROLL},
        {"frame", 1, 100, HTBORDER},
        {"outside", -10, 100, HTNOWHERE},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.label);
        // WM_NCHITTEST takes screen coordinates, so the window's origin (100, 50) is added: the
        // "outside" point at x -10 becomes screen x 90, ten pixels left of the window.
        EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELONG(100 + c.x, 50 + c.y)), c.hit);
    }
}

// One injected event of a scroll case, given relative to the window and shifted to the screen when
// it is played.
struct ScrollStep {
    K kind;
    int x, y; // window coordinates
};

// A scroll message reduced to what the cases compare; the defaulted equality lets whole vectors be
// checked in one EXPECT_EQ.
struct ScrollMsg {
    UINT msg;
    WPARAM code;
    int pos;
    bool operator==(const ScrollMsg&) const = default;
};

// A scroll case starts the vertical thumb at start_pos, since the same point of the shaft pages up
// or down depending on where the thumb is.
struct ScrollCase {
    const char* label;
    int start_pos;
    std::vector<ScrollStep> steps;
    std::vector<ScrollMsg> expected;
};

// The window procedure under test logs the scroll messages and does not act on them, so this
// checks what the bars send and also that they leave the position to the application.
TEST_F(InputTest, ScrollBarsSendTheirCodesAndPositions) {
    const HWND h = framed();
    const int f = GetSystemMetrics(SM_CXFRAME);
    const int sb = GetSystemMetrics(SM_CXVSCROLL);
    // The caption metric shares one border line with the frame, so that line is taken off to find
    // the first row below the caption.
    const int top_nc = f + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    const int vx = 300 - f - sb / 2;     // the vertical bar's middle column
    const int bar_top = top_nc;          // the up arrow's first row
    // The horizontal bar takes the last sb rows inside the frame, so the vertical bar ends above
    // it.
    const int bar_bottom = 200 - f - sb; // below the down arrow
    const int shaft = bar_top + sb;      // the shaft's first row
    // The distance the thumb's top edge can travel: the shaft without its two arrows, less the
    // thumb's own height. A drag of this many pixels covers the whole range from 0 to 100.
    const int room = bar_bottom - sb - shaft - GetSystemMetrics(SM_CYVTHUMB);
    SetScrollRange(h, SB_VERT, 0, 100, FALSE);
    SetScrollRange(h, SB_HORZ, 0, 10, FALSE);
    const UINT V = WM_VSCROLL, H = WM_HSCROLL;
    // Dragging the thumb by half the room moves it to the middle of the range.
    const int grab = shaft + 5;
    // The dragged position is offset * 100 / room, rounded to nearest by adding room / 2 first.
    // With a room of 101, a drag of 50 gives (5000 + 50) / 101 = 50. The move by 1000 goes far
    // past the end and must be held at 100. The same row, shaft + 5, is on the thumb at position 0
    // and above it at position 100.
    const ScrollCase cases[] = {
        {"up arrow",
         50,
         {{K::ButtonDown, vx, bar_top + 3}, {K::ButtonUp, vx, bar_top + 3}},
         {{V, SB_LINEUP, 0}, {V, SB_ENDSCROLL, 0}}},
        {"down arrow",
         50,
         {{K::ButtonDown, vx, bar_bottom - 3}, {K::ButtonUp, vx, bar_bottom - 3}},
         {{V, SB_LINEDOWN, 0}, {V, SB_ENDSCROLL, 0}}},
        {"shaft below the thumb",
         0,
         {{K::ButtonDown, vx, bar_bottom - sb - 5}, {K::ButtonUp, vx, bar_bottom - sb - 5}},
         {{V, SB_PAGEDOWN, 0}, {V, SB_ENDSCROLL, 0}}},
        {"shaft above the thumb",
         100,
         {{K::ButtonDown, vx, shaft + 5}, {K::ButtonUp, vx, shaft + 5}},
         {{V, SB_PAGEUP, 0}, {V, SB_ENDSCROLL, 0}}},
        {"thumb dragged",
         0,
         {{K::ButtonDown, vx, grab},
          {K::MouseMove, vx, grab + room / 2},
          {K::MouseMove, vx, grab + 1000},
          {K::ButtonUp, vx, grab + 1000}},
         {{V, SB_THUMBTRACK, (room / 2 * 100 + room / 2) / room},
          {V, SB_THUMBTRACK, 100},
          {V, SB_THUMBPOSITION, 100},
          {V, SB_ENDSCROLL, 0}}},
        {"thumb let go where it was",
         0,
         {{K::ButtonDown, vx, grab}, {K::ButtonUp, vx, grab}},
         {{V, SB_THUMBPOSITION, 0}, {V, SB_ENDSCROLL, 0}}},
        {"right arrow",
         0,
         {{K::ButtonDown, 300 - f - sb - 5, 200 - f - sb / 2},
          {K::ButtonUp, 300 - f - sb - 5, 200 - f - sb / 2}},
         {{H, SB_LINERIGHT, 0}, {H, SB_ENDSCROLL, 0}}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The position is set anew for each case, then pumped and the log cleared, so nothing from
        // the previous case or from redrawing the bar reaches the comparison.
        SetScrollPos(h, SB_VERT, c.start_pos, TRUE);
        pump();
        log().clear();
        for (const ScrollStep& s : c.steps) {
            // A button event is preceded by a move to its point, so the cursor is already there
            // when the button changes. A step that is itself a move needs no such help.
            if (s.kind != K::MouseMove)
                move(100 + s.x, 50 + s.y);
            inject(s.kind, 100 + s.x, 50 + s.y);
            // Pumping after each step keeps two moves of a drag from being handled as one, so both
            // SB_THUMBTRACK messages can be seen.
            pump();
        }
        std::vector<ScrollMsg> got;
        // Other messages to the window are skipped. The position is the low word of lParam, read
        // as a signed 16-bit number.
        for (const Logged& l : log())
            if (l.wnd == h && (l.msg == V || l.msg == H))
                got.push_back({l.msg, l.wp, static_cast<int16_t>(LOWORD(l.lp))});
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(GetScrollPos(h, SB_VERT), c.start_pos) << "the window sets the position";
    }
}

// The second click differs from the first by second_dx pixels and second_after_ms milliseconds; a
// case spoils at most one of the conditions for a double click.
struct DblCase {
    const char* label;
    const char* cls;
    int second_dx;
    DWORD second_after_ms;
    std::vector<UINT> expected;
};

// When a double click is recognised, WM_LBUTTONDBLCLK takes the place of the second WM_LBUTTONDOWN
// and does not follow it. The list therefore has four messages in all the cases.
TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
    const DblCase cases[] = {
        {"double-click class",
         kDblClass,
         0,
         100,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"plain class",
         kClass,
         0,
         100,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"too far apart",
         kDblClass,
         10,
         100,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"too late",
         kDblClass,
         0,
         600,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const DblCase& c : cases) {
        SCOPED_TRACE(c.label);
        const HWND h = top("D", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, 0, c.cls);
        pump();
        log().clear();
        const DWORD t0 = GetCurrentTime();
        // Events carry a time chosen here, so a gap of 600 ms needs no waiting and a slow machine
        // cannot turn a quick double click into two single ones.
        const auto at = [](K kind, int x, int y, DWORD t) {
            pix::InputEvent e;
            e.kind = kind;
            e.x = x;
            e.y = y;
            pix::inject_input_at(e, t);
        };
        at(K::ButtonDown, 150, 150, t0);
        at(K::ButtonUp, 150, 150, t0);
        at(K::ButtonDown, 150 + c.second_dx, 150, t0 + c.second_after_ms);
        at(K::ButtonUp, 150 + c.second_dx, 150, t0 + c.second_after_ms);
        pump();
        EXPECT_EQ(mouse_messages(h), c.expected);
        // A fresh window is made for each case, since the class, and with it the double-click
        // style, is fixed when the window is created.
        DestroyWindow(h);
    }
}

TEST_F(InputTest, CaptureTakesTheMouseInItsClientCoordinates) {
    const HWND a = top("A", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    const HWND b = top("B", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
    pump();
    EXPECT_EQ(SetCapture(a), 0);
    EXPECT_EQ(GetCapture(), a);
    log().clear();
    click(350, 320);
    pump();
    EXPECT_TRUE(mouse_messages(b).empty());
    const auto downs = logged(a, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // The click lands on window b, yet it goes to a, measured from a's client origin. A plain
    // popup has no frame, so that origin is (100, 100) and (350, 320) becomes (250, 220), well
    // outside a's 100 by 100 area.
    EXPECT_EQ(downs[0].lp, MAKELONG(250, 220));

    // The same click again, now without capture, shows that the hit test decides once more.
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    log().clear();
    click(350, 320);
    pump();
    EXPECT_EQ(logged(b, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(mouse_messages(a).empty());
}

// The right and bottom edges of the clip rectangle are not part of it. A move to (10, 300)
// therefore ends at (100, 199), which is (0, 99) in the client area, and it is this held position
// that WM_MOUSEMOVE reports.
TEST_F(InputTest, ClipCursorKeepsTheCursorInside) {
    const HWND h = top("W", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    pump();
    RECT clip{100, 100, 200, 200};
    ClipCursor(&clip);
    log().clear();
    move(10, 300);
    pump();
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 199);
    const auto moves = logged(h, WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().lp, MAKELONG(0, 99));

    // A position set by the program is held in the same way as one from the mouse: (500, 10)
    // becomes (199, 100).
    SetCursorPos(500, 10);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 199);
    EXPECT_EQ(p.y, 100);

    ClipCursor(nullptr);
    move(10, 300);
    pump();
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 300);
}

TEST_F(InputTest, ClickActivatesAndFocusMoves) {
    const HWND a = top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
    const HWND b = top("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 200, 150);
    pump();
    // Handle 0 makes the filter take messages of all windows. Making b active after a stays within
    // one application, so a second WM_ACTIVATEAPP must not appear.
    EXPECT_EQ(messages(0, {WM_ACTIVATEAPP}).size(), 1u) << "only the first activation";
    ASSERT_EQ(GetActiveWindow(), b);
    log().clear();

    click(100, 100);
    pump();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    const std::vector<UINT> order{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS,
                                  WM_LBUTTONDOWN};
    // Both windows get their activation messages before the focus moves, and the press itself
    // arrives last. The list does not say which window got which message; the wParam checks below
    // do that.
    EXPECT_EQ(messages(0, order),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATE,
                                 WM_KILLFOCUS, WM_SETFOCUS, WM_LBUTTONDOWN}));
    const auto b_act = logged(b, WM_ACTIVATE);
    ASSERT_EQ(b_act.size(), 1u);
    EXPECT_EQ(b_act[0].wp, WA_INACTIVE);
    const auto a_act = logged(a, WM_ACTIVATE);
    ASSERT_EQ(a_act.size(), 1u);
    EXPECT_EQ(a_act[0].wp, WA_CLICKACTIVE);
    // In the 16-bit layout the low word of WM_ACTIVATE's lParam is the other window of the pair,
    // here the one losing activation.
    EXPECT_EQ(LOWORD(a_act[0].lp), b);
    EXPECT_EQ(logged(b, WM_KILLFOCUS)[0].wp, a);
    EXPECT_EQ(logged(a, WM_SETFOCUS)[0].wp, b);
    EXPECT_EQ(logged(a, WM_NCACTIVATE)[0].wp, TRUE);
    EXPECT_EQ(logged(b, WM_NCACTIVATE)[0].wp, FALSE);
    EXPECT_EQ(messages(0, {WM_ACTIVATEAPP}).size(), 0u);

    const HWND kid = child(a, 1, WS_VISIBLE, 10, 10, 50, 50);
    log().clear();
    // SetFocus returns the window that had the focus before, so this also confirms that a still
    // held it.
    EXPECT_EQ(SetFocus(kid), a);
    EXPECT_EQ(logged(a, WM_KILLFOCUS)[0].wp, kid);
    EXPECT_EQ(logged(kid, WM_SETFOCUS)[0].wp, a);
}

// The handler destroys the old window from inside its own WM_KILLFOCUS, in the middle of the
// switch started by creating the next window. The switch must then finish without using the dead
// handle. No pump is needed, as these messages are sent directly and not queued.
TEST_F(InputTest, FocusGoesOnWhenTheOldWindowGoesAwayLosingIt) {
    const HWND old = top("Old", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
    handler() = [old](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == old && m == WM_KILLFOCUS)
            DestroyWindow(h);
        return std::nullopt;
    };
    const HWND next = top("Next", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 200, 150);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(GetActiveWindow(), next);
    EXPECT_EQ(GetFocus(), next);
}

TEST_F(InputTest, KeysGoToTheFocusWindow) {
    const HWND a = top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
    const HWND kid = child(a, 1, WS_VISIBLE, 10, 10, 50, 50);
    SetFocus(kid);
    pump();
    log().clear();
    key_down('X');
    key_up('X');
    key_down(VK_MENU);
    key_down('X');
    key_up('X');
    key_up(VK_MENU);
    pump();
    // A plain X gives down, character and up. With Alt held, the presses and releases of both Alt
    // and X come as system keys, including Alt's own release at the end.
    EXPECT_EQ(key_messages(kid), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYDOWN,
                                                    WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP}));
    const auto sys = logged(kid, WM_SYSKEYDOWN);
    // The entry at index 0 is Alt itself and index 1 is the X; bit 29 of lParam says that Alt was
    // down.
    EXPECT_NE(sys[1].lp & (1 << 29), 0) << "the Alt flag";
    EXPECT_TRUE(key_messages(a).empty());

    // Without a focus window the keys go to the active window as system keys.
    SetFocus(0);
    log().clear();
    key_down('X');
    pump();
    EXPECT_EQ(key_messages(a), std::vector<UINT>{WM_SYSKEYDOWN});
    key_up('X');

    // Alt+F4 closes the top-level window.
    SetFocus(kid);
    key_down(VK_MENU);
    key_down(0x73);
    pump();
    EXPECT_FALSE(IsWindow(a));
    // The keys went to the child, but WM_CLOSE is expected at its top-level window.
    EXPECT_EQ(messages(a, {WM_CLOSE}).size(), 1u);
}

TEST_F(InputTest, ShiftIsInTheMouseFlagsAndTheKeyState) {
    const HWND h = top("W", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    pump();
    log().clear();
    key_down(VK_SHIFT);
    click(150, 150);
    pump();
    // GetKeyState is negative while a key is down. It is asked after pump(), once the key message
    // has been handled.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    const auto downs = logged(h, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wp, MK_LBUTTON | MK_SHIFT);
    // The flags describe the state after the event, so MK_LBUTTON is already gone when the button
    // goes up and Shift alone is left.
    EXPECT_EQ(logged(h, WM_LBUTTONUP)[0].wp, MK_SHIFT);
    key_up(VK_SHIFT);
    pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// Input is accepted or dropped at the moment it is injected, not when it is pumped. The clicks on
// both sides of the switch therefore stay unpumped until the switch has changed.
TEST_F(InputTest, InputIsDroppedWhileHardwareInputIsDisabled) {
    const HWND h = top("W", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    const HWND console = top("VidoDude", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
    pix::set_takes_input_when_disabled(console, true);
    // The console window was created last and so became active; h is activated again, so that a
    // key let through would reach it.
    SetActiveWindow(h);
    pump();
    log().clear();

    click(150, 150); // before the switch goes off: kept
    // EnableHardwareInput returns the former state: TRUE here, and FALSE when input is switched
    // back on below.
    EXPECT_TRUE(EnableHardwareInput(FALSE));
    EXPECT_FALSE(IsHardwareInputEnabled());
    click(150, 150);
    key_down('A');
    click(350, 350); // the console window still takes it
    pump();
    EXPECT_EQ(mouse_messages(h), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(key_messages(h).empty());
    EXPECT_EQ(mouse_messages(console), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

    log().clear();
    click(150, 150);
    // The switch is on again before the queue is pumped, yet the click made while it was off must
    // not turn up late.
    EXPECT_FALSE(EnableHardwareInput(TRUE));
    pump();
    EXPECT_TRUE(mouse_messages(h).empty()) << "it came while input was off";
    click(150, 150);
    pump();
    EXPECT_EQ(mouse_messages(h), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

// The child is not disabled itself; it gets nothing because its parent is. The key shows that the
// dialog keeps the keyboard after the two clicks that had no effect.
TEST_F(InputTest, DisabledWindowsAndTheirChildrenGetNothing) {
    const HWND owner = top("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    const HWND kid = child(owner, 1, WS_VISIBLE, 10, 10, 100, 100);
    // A modal dialog leaves its owner disabled.
    EnableWindow(owner, FALSE);
    const HWND dialog =
        top("Dialog", WS_POPUP | WS_DLGFRAME | WS_VISIBLE, 350, 250, 100, 100, owner);
    pump();
    ASSERT_EQ(GetActiveWindow(), dialog);
    log().clear();
    click(50, 50);   // the child
    click(200, 150); // the owner
    click(400, 300); // the dialog
    key_down('A');
    pump();
    EXPECT_TRUE(mouse_messages(owner).empty());
    EXPECT_TRUE(mouse_messages(kid).empty());
    EXPECT_EQ(GetActiveWindow(), dialog) << "a click on a disabled window activates nothing";
    EXPECT_EQ(mouse_messages(dialog), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(key_messages(dialog), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
}

TEST_F(InputTest, FrameClicksMoveMinimiseRestoreAndClose) {
    const HWND h = top("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    pump();
    const int f = GetSystemMetrics(SM_CXFRAME);
    const int box = GetSystemMetrics(SM_CXSIZE);
    // A row 5 pixels below the top frame, inside the caption.
    const int cap_y = 100 + f + 5;

    // Dragging the caption moves the window.
    move(250, cap_y);
    down(250, cap_y);
    // The drag goes 30 pixels right and 20 down, so the window moves from (100, 100) to (130,
    // 120).
    move(280, cap_y + 20);
    up(280, cap_y + 20);
    pump();
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 120);

    // The minimise box acts when the button goes up over it.
    const int min_x = r.left + 300 - f - box - box / 2;
    click(min_x, r.top + f + 5);
    pump();
    ASSERT_TRUE(IsIconic(h));
    EXPECT_EQ(logged(h, WM_SIZE).back().wp, SIZEICONIC);

    // A double click on the icon restores it.
    GetWindowRect(h, &r);
    // The icon lies elsewhere than the window did, so its rectangle was read again. The two clicks
    // share a point and follow at once, which makes them a double click.
    click(r.left + 30, r.top + 10);
    click(r.left + 30, r.top + 10);
    pump();
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(logged(h, WM_SIZE).back().wp, SIZENORMAL);

    // One click on the system box opens nothing; a double click closes.
    GetWindowRect(h, &r);
    click(r.left + f + box / 2, r.top + f + 5);
    pump();
    EXPECT_TRUE(IsWindow(h));
    // Together with the click before the check this makes the double click, so both must hit the
    // same point.
    click(r.left + f + box / 2, r.top + f + 5);
    pump();
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(InputTest, CursorsLoadAndTheClassCursorShowsOverTheClient) {
    static const char kPicture[] = "X.\n.X\n";
    static const PixResource resources[] = {{"CURSOR", "pxrcursor", kPicture, sizeof kPicture}};
    static const PixModuleInfo info = {"WMCURSORS", nullptr, 0, nullptr, 0, resources, 1};
    const HINSTANCE inst = PixRegisterExecutable(&info);
    ASSERT_NE(inst, 0);
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    const HCURSOR cross = LoadCursor(0, IDC_CROSS);
    // The resource is named in lower case and asked for in upper case; the lookup ignores case and
    // gives the same handle for both spellings.
    const HCURSOR own = LoadCursor(inst, "PXRCURSOR");
    EXPECT_NE(arrow, 0);
    EXPECT_NE(cross, arrow);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow) << "one handle for each cursor";
    EXPECT_NE(own, 0);
    EXPECT_EQ(LoadCursor(inst, "pxrcursor"), own);
    EXPECT_EQ(LoadCursor(inst, "missing"), 0);
    EXPECT_EQ(LoadCursor(0, "#1"), 0);

    WNDCLASS wc{};
    wc.lpfnWndProc = log_proc;
    wc.hCursor = cross;
    wc.lpszClassName = "WmCross";
    ASSERT_TRUE(RegisterClass(&wc));
    top("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150, 0, "WmCross");
    pump();
    move(200, 180); // the client area
    pump();
    // SetCursor returns the cursor it replaces, which is how the test reads the one on show. It
    // also leaves the module's own cursor in place, so the next check passes only if moving to the
    // caption really set the arrow.
    EXPECT_EQ(SetCursor(own), cross);
    move(200, 100 + GetSystemMetrics(SM_CYFRAME) + 5); // the caption
    pump();
    EXPECT_EQ(SetCursor(own), arrow);
}

TEST_F(InputTest, ClosingTheHostWindowClosesTheMainWindow) {
    const HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    // The owned tool window is created last, so the test also shows that the close request goes to
    // the main window and not to the newest one.
    top("Tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 350, 0, 100, 100, main);
    pump();
    // Held by a modal dialog, it refuses with a beep.
    EnableWindow(main, FALSE);
    // The Quit event stands for the user closing the host's window. It turns into WM_CLOSE for the
    // main window only while that window is enabled.
    inject(K::Quit);
    pump();
    EXPECT_TRUE(messages(main, {WM_CLOSE}).empty());
    EXPECT_EQ(PixTest_Transcript().back(), "beep type=0");
    EnableWindow(main, TRUE);
    inject(K::Quit);
    pump();
    EXPECT_EQ(messages(main, {WM_CLOSE}).size(), 1u);
    EXPECT_FALSE(IsWindow(main));
}

} // namespace
