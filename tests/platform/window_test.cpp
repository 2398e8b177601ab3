// Windows: the messages of creation and destruction, the window states and
// their size messages, client areas that agree with the metrics, the tree
// queries, FindWindow, restyling a window, enabling and the window words.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wm_support.h"

namespace {

using namespace wm;

// Checks the window manager through its public calls, using the message log, the replaceable
// handler and the creation helpers of the WmTest support code. A test typically creates windows
// with top or child, clears the log, makes one call, and then compares the logged messages and the
// queried state with what it expects. Expected sizes are worked out from GetSystemMetrics, so they
// hold whatever the metrics are. The handler lets a test answer a message itself, as when it fails
// a creation or destroys a window in the middle of an operation.
class WindowTest : public WmTest {};

// Gives the outer rectangle in screen coordinates, frame and caption included.
RECT window_rect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

// A client rectangle starts at 0,0, so its right and bottom are the width and height the tests
// compare.
RECT client_rect(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return r;
}

// RECT is a plain C structure without a comparison of its own.
bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
    const HWND h = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    ASSERT_NE(h, 0);
    const std::vector<UINT> order{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,      WM_SIZE,
                                  WM_MOVE,     WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                  WM_ACTIVATE, WM_SETFOCUS};
    // The list serves both as the filter and as the expected result: other messages are left out,
    // while a missing, repeated or misplaced one makes the vectors differ.
    EXPECT_EQ(messages(h, order), order);

    // The client area inside a thick frame and under the caption.
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // The caption metric includes a border line that the frame already covers, so one border comes
    // off. With a frame of 4, a caption of 20 and a border of 1, the top takes 23 and the client
    // area is 292 by 173, with its corner at 14,33 on the screen.
    const int top_nc = frame + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    const auto size = logged(h, WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].wp, SIZENORMAL);
    EXPECT_EQ(size[0].lp, MAKELONG(300 - 2 * frame, 200 - top_nc - frame));
    EXPECT_EQ(logged(h, WM_MOVE)[0].lp, MAKELONG(10 + frame, 10 + top_nc));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
    char title[16];
    // The length returned does not count the terminating null.
    EXPECT_EQ(GetWindowText(h, title, sizeof title), 4);
    EXPECT_STREQ(title, "Main");
}

TEST_F(WindowTest, CreateFailingInWmCreateDestroysTheWindow) {
    // Returning -1 from WM_CREATE refuses the window; an empty optional leaves the message to the
    // normal handling.
    handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_EQ(top("Doomed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100), 0);
    // No handle came back, so the log is read with 0, which takes the messages of all windows.
    // WM_SHOWWINDOW is in the filter but not in the result, which proves that the window was never
    // shown.
    EXPECT_EQ(messages(0, {WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(FindWindow(nullptr, "Doomed"), 0);
}

TEST_F(WindowTest, DestructionOrderAndWhatMovesAway) {
    // This window has no tie to the others and survives, so there is something for the activation
    // and the focus to move to.
    const HWND other = top("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 200, 150);
    const HWND parent = top("Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    const HWND owned = top("Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80, parent);
    const HWND a = child(parent, 1, WS_VISIBLE, 0, 0, 50, 50);
    const HWND b = child(parent, 2, WS_VISIBLE, 60, 0, 50, 50);
    const HWND c = child(b, 3, WS_VISIBLE, 0, 0, 20, 20);
    // Creating the owned pop-up took the activation, so it is given back to the parent first. The
    // focus then goes to a grandchild and the capture to a child, so both must be released by the
    // destruction of a window further up.
    SetActiveWindow(parent);
    SetFocus(c);
    SetCapture(a);
    ASSERT_EQ(GetFocus(), c);
    log().clear();

    EXPECT_TRUE(DestroyWindow(parent));
    // The owned window goes completely before its owner begins. Within the tree WM_DESTROY runs
    // from parent to child, and WM_NCDESTROY comes only after a window's children are gone, so the
    // parent has the last message.
    EXPECT_EQ(
        messages(0, {WM_DESTROY, WM_NCDESTROY}),
        (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY, WM_DESTROY, WM_DESTROY, WM_NCDESTROY,
                           WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY, WM_NCDESTROY}));
    std::vector<HWND> order;
    for (const Logged& l : log())
        if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY)
            order.push_back(l.wnd);
    // The handles show whose messages these are: b gets WM_DESTROY before its child c and
    // WM_NCDESTROY after it.
    EXPECT_EQ(order, (std::vector<HWND>{owned, owned, parent, a, a, b, c, c, b, parent}));

    for (HWND h : {parent, owned, a, b, c})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), other);
    // The focus left c before the windows went.
    const auto kill = logged(c, WM_KILLFOCUS);
    // Exactly one message: the focus is taken from c once and not again as each window goes.
    EXPECT_EQ(kill.size(), 1u);
}

// A status window that comes and goes while a modeless dialog is active
// (the driver's during a prescan) hands the activation back to the
// dialog, not to their common owner; the dialog's caption is drawn active.
TEST_F(WindowTest, ActivationGoesBackToTheWindowActiveBefore) {
    const HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND dialog = top("Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 50, 150, 100, main);
    SetActiveWindow(dialog);
    const HWND status = top("Status", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 60, main);
    ASSERT_EQ(GetActiveWindow(), status);
    DestroyWindow(status);
    EXPECT_EQ(GetActiveWindow(), dialog);
    pump();
    // The point is 10 to the right of and 2 below the dialog's corner at 200,50, inside its
    // caption.
    EXPECT_EQ(pixel(210, 52), GetSysColor(COLOR_ACTIVECAPTION));

    // Without it, the owner comes first.
    const HWND again = top("Status", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 60, main);
    DestroyWindow(dialog);
    ASSERT_EQ(GetActiveWindow(), again);
    DestroyWindow(again);
    EXPECT_EQ(GetActiveWindow(), main);
}

// One ShowWindow command with the WM_SIZE kind and the state it must lead to. The steps run on the
// same window, so each starts from the state the one before left.
struct StateStep {
    int command;
    WPARAM kind;
    bool iconic, zoomed;
};

TEST_F(WindowTest, MinimiseMaximiseRestoreSendTheSizeKinds) {
    const HWND h = top("States", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150);
    const RECT normal = window_rect(h);
    const StateStep steps[] = {
        {SW_SHOWMINIMIZED, SIZEICONIC, true, false},
        {SW_RESTORE, SIZENORMAL, false, false},
        {SW_SHOWMAXIMIZED, SIZEFULLSCREEN, false, true},
        {SW_SHOWMINIMIZED, SIZEICONIC, true, false},
        {SW_RESTORE, SIZEFULLSCREEN, false, true}, // back to maximised, as it was
        {SW_RESTORE, SIZENORMAL, false, false},
    };
    for (const StateStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "command " << s.command);
        log().clear();
        ShowWindow(h, s.command);
        const auto sizes = logged(h, WM_SIZE);
        ASSERT_FALSE(sizes.empty());
        // Only the last WM_SIZE counts, since a change of state may send more than one.
        EXPECT_EQ(sizes.back().wp, s.kind);
        EXPECT_EQ(IsIconic(h) != FALSE, s.iconic);
        EXPECT_EQ(IsZoomed(h) != FALSE, s.zoomed);
        const RECT r = window_rect(h);
        const RECT c = client_rect(h);
        if (s.iconic) {
            // An icon at the bottom of the screen, with no client area.
            EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
            EXPECT_EQ(c.right, 0);
        } else if (s.zoomed) {
            EXPECT_EQ(c.right, GetSystemMetrics(SM_CXFULLSCREEN));
            EXPECT_EQ(c.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
            // The client corner lands at the left edge of the screen, just under the caption, so
            // no frame shows at the left of a maximised window.
            POINT origin{0, 0};
            ClientToScreen(h, &origin);
            EXPECT_EQ(origin.x, 0);
            EXPECT_EQ(origin.y, GetSystemMetrics(SM_CYCAPTION));
        } else {
            // Restoring must bring back the exact rectangle from before the first step, not just
            // its size.
            EXPECT_TRUE(same(r, normal));
        }
    }
}

TEST_F(WindowTest, SystemCommandsChangeTheState) {
    const HWND h = top("Cmds", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150);
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(h));
    // The window is still an icon here, so this goes straight to maximised without a restore
    // between.
    SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(h));
    SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(h));
    SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    // SC_CLOSE must pass through WM_CLOSE, once, so that a window procedure has the chance to
    // refuse; without a refusal the window is destroyed.
    EXPECT_EQ(messages(h, {WM_CLOSE}).size(), 1u);
    EXPECT_FALSE(IsWindow(h));
}

// A style with the width and height its frame, caption, menu and scroll bars take from the
// window's outer size.
struct ClientCase {
    const char* label;
    DWORD style;
    bool menu;
    int nc_width, nc_height; // from the metrics
};

TEST_F(WindowTest, ClientAreasAgreeWithTheMetrics) {
    WNDCLASS wc{};
    wc.lpfnWndProc = log_proc;
    wc.lpszClassName = "WmMenuTest";
    // The windows are created with a menu handle of 0, so the menu can come only from the class.
    wc.lpszMenuName = "Menu";
    ASSERT_TRUE(RegisterClass(&wc));

    const int border = GetSystemMetrics(SM_CXBORDER);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int dlg = GetSystemMetrics(SM_CXDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int vscroll = GetSystemMetrics(SM_CXVSCROLL);
    const int hscroll = GetSystemMetrics(SM_CYHSCROLL);
    const int menu = GetSystemMetrics(SM_CYMENU);
    // A captioned pop-up follows the same sum as an overlapped window with the thin border in
    // place of the frame: twice the border plus the caption less one border. With a border of 1
    // and a caption of 20 that is 21, which leaves 179 of the 200.
    const ClientCase cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, false, 2 * frame, 2 * frame + caption - border},
        {"overlapped with menu", WS_OVERLAPPEDWINDOW, true, 2 * frame,
         2 * frame + caption - border + menu},
        // A captioned child is its caption and its client area: the caption's
        // lines are its frame.
        {"view window", WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_HSCROLL | WS_VSCROLL, false,
         vscroll, caption + hscroll},
        {"captioned pop-up", WS_POPUP | WS_CAPTION, false, 2 * border, caption + border},
        {"bordered pop-up", WS_POPUP | WS_BORDER, false, 2 * border, 2 * border},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, false, 2 * dlg, 2 * dlg},
        {"plain child", WS_CHILD, false, 0, 0},
    };
    const HWND parent = top("Parent", WS_POPUP, 0, 0, 640, 480);
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The menu argument of a child window is its control id, so 0 fits both kinds here; only
        // children are given the parent.
        const HWND h = CreateWindow(c.menu ? "WmMenuTest" : kClass, "x", c.style, 10, 10, 300, 200,
                                    (c.style & WS_CHILD) != 0 ? parent : 0, 0, 0, nullptr);
        ASSERT_NE(h, 0);
        const RECT r = client_rect(h);
        EXPECT_EQ(r.right, 300 - c.nc_width);
        EXPECT_EQ(r.bottom, 200 - c.nc_height);
    }
}

TEST_F(WindowTest, RestyledWindowMovesWithoutChangingTheZOrder) {
    const HWND console =
        top("VidoDude", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE, 0, 0, 400, 300);
    const HWND other = top("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100);
    // The window created last is in front, so the console starts behind the other one and a wrong
    // raise would show.
    ASSERT_EQ(GetWindow(console, GW_HWNDFIRST), other);

    const HWND h = FindWindow(nullptr, "VidoDude");
    ASSERT_EQ(h, console);
    ShowScrollBar(h, SB_HORZ, FALSE);
    ShowScrollBar(h, SB_VERT, FALSE);
    // Hiding a scroll bar has to clear its style bit too, because programs read the state back
    // from GWL_STYLE.
    EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    SetWindowLong(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    // An insert-after value of 0 would mean the top of the order; SWP_NOZORDER makes the call
    // ignore it. SWP_NOACTIVATE leaves the other window active, which the last check confirms.
    EXPECT_TRUE(SetWindowPos(h, 0, 70, 60, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE));

    EXPECT_TRUE(same(window_rect(h), RECT{70, 60, 570, 360}));
    const int border = GetSystemMetrics(SM_CXBORDER);
    const RECT c = client_rect(h);
    // The client area follows the new style: thin borders in place of the thick frame and nothing
    // taken by scroll bars.
    EXPECT_EQ(c.right, 500 - 2 * border);
    EXPECT_EQ(c.bottom, 300 - GetSystemMetrics(SM_CYCAPTION) - border);
    EXPECT_EQ(GetWindow(h, GW_HWNDFIRST), other);
    EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), h);
    EXPECT_EQ(GetActiveWindow(), other);
}

// Titles must match to the last space, while class names ignore case. Windows that are not visible
// are found, child windows are not.
TEST_F(WindowTest, FindWindowMatchesTopLevelTitlesExactly) {
    const HWND main = top(" Pixora 100 ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    // Created after the main window, so it is in front of it although it is not visible; a search
    // by class alone therefore finds this one.
    const HWND hidden = top("Hidden", WS_POPUP, 0, 0, 10, 10);
    const HWND c = child(main, 1, WS_VISIBLE, 0, 0, 10, 10);
    SetWindowText(c, "Inner");
    struct Case {
        const char* cls;
        const char* title;
        HWND found;
    } cases[] = {
        {nullptr, " Pixora 100 ", main},  {nullptr, "Pixora 100", 0},
        {"wmtest", " Pixora 100 ", main}, {"Static", " Pixora 100 ", 0},
        {nullptr, "Hidden", hidden},      {nullptr, "Inner", 0},
        {kClass, nullptr, hidden}, // the topmost of the class
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title != nullptr ? k.title : "(any)");
        EXPECT_EQ(FindWindow(k.cls, k.title), k.found);
    }
}

TEST_F(WindowTest, TreeQueries) {
    const HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND popup = top("Popup", WS_POPUP | WS_BORDER | WS_VISIBLE, 500, 0, 100, 100, main);
    const HWND a = child(main, 10, WS_VISIBLE, 0, 0, 100, 100);
    const HWND b = child(main, 20, WS_VISIBLE, 150, 0, 100, 100);
    const HWND grand = child(b, 30, WS_VISIBLE, 10, 10, 20, 20);
    const HWND hidden = child(main, 40, 0, 0, 150, 100, 100);

    EXPECT_EQ(GetParent(a), main);
    EXPECT_EQ(GetParent(popup), main); // the owner
    EXPECT_EQ(GetWindow(popup, GW_OWNER), main);
    // Children keep the order of their creation, the first in front, unlike top-level windows,
    // where a new one goes to the front.
    EXPECT_EQ(GetWindow(main, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetDlgItem(main, 20), b);
    EXPECT_EQ(GetDlgCtrlID(b), 20);
    EXPECT_TRUE(IsChild(main, grand));
    // Ownership is not descent: GetParent gives the owner of a pop-up, but IsChild does not count
    // it.
    EXPECT_FALSE(IsChild(main, popup));
    EXPECT_FALSE(IsChild(a, b));

    // The point lies in b and also in its child, which covers 160 to 180 across and 10 to 30 down
    // in the main window. The answer is b, because this call looks only at direct children.
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{160, 10}), b);
    // A point between the children gives the parent itself, a hidden child still counts, and a
    // point outside the client area gives 0.
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{120, 10}), main);
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{10, 160}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{-5, 10}), 0);

    POINT p{15, 15}; // inside the grandchild, in b's client coordinates
    ClientToScreen(b, &p);
    EXPECT_EQ(WindowFromPoint(p), grand);
    // WindowFromPoint passes over hidden windows, where ChildWindowFromPoint above did not.
    p = POINT{10, 160}; // over the hidden child: the main window
    ClientToScreen(main, &p);
    EXPECT_EQ(WindowFromPoint(p), main);
    // Below and to the right of both top-level windows, so only the desktop is left.
    EXPECT_EQ(WindowFromPoint(POINT{620, 460}), GetDesktopWindow());
}

// The return value tells whether the window was disabled before the call, not whether the call
// worked, so disabling an enabled window gives FALSE.
TEST_F(WindowTest, EnableWindowReportsThePreviousState) {
    const HWND h = top("E", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_FALSE(EnableWindow(h, FALSE)); // was enabled
    EXPECT_FALSE(IsWindowEnabled(h));
    EXPECT_TRUE(EnableWindow(h, FALSE)); // was disabled: no second WM_ENABLE
    EXPECT_TRUE(EnableWindow(h, TRUE));
    EXPECT_TRUE(IsWindowEnabled(h));
    const auto enables = logged(h, WM_ENABLE);
    // Three calls but two messages, since the second one changed nothing.
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wp, FALSE);
    EXPECT_EQ(enables[1].wp, TRUE);
}

TEST_F(WindowTest, WindowWordsAndExtraBytes) {
    WNDCLASS wc{};
    wc.lpfnWndProc = log_proc;
    // Six extra bytes have the offsets 0 to 5, so a word fits at up to 4 and a long at up to 2.
    wc.cbWndExtra = 6;
    wc.lpszClassName = "WmExtra";
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_FALSE(RegisterClass(&wc)) << "a class name is registered once";

    const HWND parent = top("P", WS_POPUP, 0, 0, 100, 100);
    const HWND h = child(parent, 77, 0, 0, 0, 10, 10, "WmExtra");
    EXPECT_EQ(GetWindowWord(h, GWW_ID), 77);
    EXPECT_EQ(GetWindowWord(h, GWW_HWNDPARENT), parent);
    // The result is the previous value, and extra bytes start as zero.
    EXPECT_EQ(SetWindowLong(h, 2, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(h, 2), 0x12345678);
    // The low half of a long is stored first, so offset 4 holds the high half of the one written
    // at 2.
    EXPECT_EQ(GetWindowWord(h, 4), 0x1234);
    EXPECT_EQ(GetWindowLong(h, 4), 0) << "past the extra bytes";
    // A long at 3 would need the bytes 3 to 6, one too many. The bytes there are not zero by now,
    // so a result of 0 means refusal and not an old value.
    EXPECT_EQ(SetWindowLong(h, 3, 1), 0);

    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(0, "wmextra", &info));
    EXPECT_EQ(info.cbWndExtra, 6);
    // Also returns the previous value, 0 because the class was registered without a style.
    EXPECT_EQ(SetClassWord(h, GCW_STYLE, CS_DBLCLKS), 0);
    EXPECT_EQ(GetClassWord(h, GCW_STYLE), CS_DBLCLKS);
}

// A window procedure may destroy its window in the middle of anything the
// window manager does with it; what follows must not touch the window.
TEST_F(WindowTest, WindowDestroyingItselfMidwayIsSafe) {
    const int f = GetSystemMetrics(SM_CXFRAME);
    // Messages sent during creation, or by the first painting, need no further action to arrive.
    const auto nothing = [](HWND) {};
    const auto moved = [](HWND h) { MoveWindow(h, 10, 10, 300, 200, TRUE); };
    const auto click_at = [](int x, int y) { return [x, y](HWND) { click(x, y); }; };
    // Another window takes the focus away, which sends WM_KILLFOCUS to the window under test, and
    // is then destroyed itself.
    const auto focus_elsewhere = [](HWND) {
        DestroyWindow(top("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100));
    };
    // Pairs the message in which the window destroys itself with the action that brings that
    // message about.
    struct Case {
        UINT message;
        std::function<void(HWND)> act; // after creating the window visible
    } cases[] = {
        {WM_SHOWWINDOW, nothing},
        {WM_SIZE, nothing},
        {WM_MOVE, nothing},
        {WM_NCACTIVATE, nothing},
        {WM_ACTIVATE, nothing},
        {WM_SETFOCUS, nothing},
        {WM_ERASEBKGND, nothing},
        {WM_PAINT, nothing},
        {WM_NCPAINT, moved},
        {WM_KILLFOCUS, focus_elsewhere},
        {WM_NCHITTEST, click_at(100, 100)},
        {WM_SETCURSOR, click_at(100, 100)},
        {WM_LBUTTONDOWN, click_at(100, 100)},
        {WM_NCLBUTTONDOWN, click_at(300 - f - 5, f + 5)},
        {WM_VSCROLL, click_at(300 - f - 5, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message);
        bool done = false;
        handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // The flag makes the handler act once. DestroyWindow sends further messages from
            // inside this call, and a helper window may receive the same message too.
            if (m != c.message || done)
                return std::nullopt;
            done = true;
            DestroyWindow(h);
            return 0;
        };
        const HWND h = top("Self", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 300, 200);
        // For messages sent during creation the window is already gone here, and there is nothing
        // left to act on.
        if (IsWindow(h))
            c.act(h);
        pump();
        EXPECT_TRUE(done);
        EXPECT_FALSE(IsWindow(h));
        // The handler refers to variables of this round, so it has to go before they do. It would
        // otherwise also answer for the next window.
        handler() = nullptr;
        // Reached only when the expectation failed; a window left over would cover the next case
        // and take its clicks.
        if (IsWindow(h))
            DestroyWindow(h);
        pump();
    }
}

TEST_F(WindowTest, TranscriptShowsWindowsShownAndDestroyed) {
    const HWND h = top(" Scan Status ", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100);
    child(h, 100, WS_VISIBLE, 0, 0, 10, 10); // a control: not a window of its own to the user
    // Created without WS_VISIBLE, so neither its creation nor its destruction may appear in the
    // transcript.
    top("Never shown", WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(h);
    DestroyWindow(FindWindow(nullptr, "Never shown"));
    // The whole transcript is compared, so a line for the control or for the window never shown
    // would fail the test. The title keeps its outer spaces.
    EXPECT_EQ(PixTest_Transcript(),
              (std::vector<std::string>{
                  "window action=shown class=\"WmTest\" title=\" Scan Status \"",
                  "window action=destroyed class=\"WmTest\" title=\" Scan Status \""}));
}

} // namespace
