// Dialogs: templates in dialog units, WM_INITDIALOG and the first focus,
// nested modal loops, a modeless dialog driven through the application's
// loop, the default push button, Esc, arrows in a group, mnemonics and the
// dialog-item functions, all with the real controls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_support.h"
#include "pixplat/kernel.h"

namespace {

using namespace dlgtest;
using K = pix::InputEvent::Kind;

// Item rows in the templates name neither WS_CHILD nor WS_VISIBLE; creating the dialog adds both,
// and the first test checks this on the edit field.
constexpr DWORD kTab = WS_TABSTOP;

// Row order matters as well as position: it becomes the order of the child windows and so the Tab
// order, here 11, 500, 501, 12. The label 10 has no WS_TABSTOP and is passed over. Moving a row
// changes what the focus tests expect.
const PixDlgItem kItems[] = {
    {"STATIC", "&Name", 10, SS_LEFT, 8, 8, 30, 8},
    {"EDIT", "abc", 11, kTab | WS_BORDER | ES_AUTOHSCROLL, 40, 6, 50, 12},
    {"BUTTON", "&Options", 500, kTab | BS_PUSHBUTTON, 8, 40, 40, 14},
    {"BUTTON", "&Prescan", 501, kTab | BS_DEFPUSHBUTTON, 52, 40, 40, 14},
    {"EDIT", "", 12, kTab | WS_BORDER, 40, 22, 50, 12},
};
// The last number is the count of rows in kItems and has to change with the array. ID 12, the last
// row, also serves a test as proof that every item was made.
const PixDlgTemplate kItemsDlg = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 20, 10, 100, 60, "Items", kItems, 5};

// WS_GROUP on 300 starts the radio group, and WS_GROUP on 400 ends it by starting the next, so the
// arrow keys cycle through 300, 301 and 302. Of the three, 300 alone carries WS_TABSTOP, which
// lets a single Tab leave the group.
const PixDlgItem kRadios[] = {
    {"BUTTON", "&Inches", 300, WS_GROUP | kTab | BS_AUTORADIOBUTTON, 4, 4, 50, 10},
    {"BUTTON", "Pi&xels", 301, BS_AUTORADIOBUTTON, 4, 16, 50, 10},
    {"BUTTON", "&Centimeters", 302, BS_AUTORADIOBUTTON, 4, 28, 50, 10},
    {"BUTTON", "&Dither", 400, WS_GROUP | kTab | BS_AUTOCHECKBOX, 60, 4, 50, 10},
    {"EDIT", "", 401, WS_GROUP | kTab | WS_BORDER, 60, 20, 40, 12},
    {"BUTTON", "OK", IDOK, kTab | BS_DEFPUSHBUTTON, 60, 40, 40, 14},
};
const PixDlgTemplate kRadiosDlg = {
    WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 60, "Radios", kRadios, 6};

// Several templates below share these two buttons, so a change here reaches the nested,
// system-modal and off-screen tests alike. Enter gives IDOK through the default button and Esc
// gives IDCANCEL.
const PixDlgItem kOkCancel[] = {
    {"BUTTON", "OK", IDOK, kTab | BS_DEFPUSHBUTTON, 4, 30, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kTab | BS_PUSHBUTTON, 50, 30, 40, 14},
};
const PixDlgTemplate kOuterDlg = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 100, 50, "Outer", kOkCancel, 2};
const PixDlgTemplate kInnerDlg = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 30, 30, 100, 50, "Inner", kOkCancel, 2};
const PixDlgTemplate kSysDlg = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SYSMODAL, 0, 0, 100, 50, "System", kOkCancel, 2};
// Placed past the right and bottom edges of a 640 x 480 screen.
const PixDlgTemplate kFarDlg = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 300, 200, 100, 50, "Far", kOkCancel, 2};
// Wider and taller than the screen.
const PixDlgTemplate kHugeDlg = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 30, 30, 400, 260, "Huge", kOkCancel, 2};
// No window class of this name is registered, so making the item fails after the dialog window
// itself already exists. That is the half-made state the failure test needs.
const PixDlgItem kMissingClass[] = {{"NOSUCHCLASS", "", 1, 0, 0, 0, 10, 10}};
const PixDlgTemplate kBrokenDlg = {WS_POPUP, 0, 0, 50, 50, "Broken", kMissingClass, 1};

// SHORT points at a valid template but declares a size of 4 bytes, less than the structure, so a
// loader that checks the size has to refuse it.
const PixResource kResources[] = {
    {"DIALOG", "ITEMS", &kItemsDlg, sizeof kItemsDlg},
    {"DIALOG", "RADIOS", &kRadiosDlg, sizeof kRadiosDlg},
    {"DIALOG", "OUTER", &kOuterDlg, sizeof kOuterDlg},
    {"DIALOG", "INNER", &kInnerDlg, sizeof kInnerDlg},
    {"DIALOG", "SYSTEM", &kSysDlg, sizeof kSysDlg},
    {"DIALOG", "BROKEN", &kBrokenDlg, sizeof kBrokenDlg},
    {"DIALOG", "SHORT", &kItemsDlg, 4},
    {"DIALOG", "FAR", &kFarDlg, sizeof kFarDlg},
    {"DIALOG", "HUGE", &kHugeDlg, sizeof kHugeDlg},
};
// The closing 9 is the number of entries in kResources; an entry added there without raising it
// would not be found by name.
const PixModuleInfo kModule = {"DLGTEST", nullptr, 0, nullptr, 0, kResources, 9};

// Fixture giving each test a registered module with the templates above and a visible main window
// to own the dialogs. Tests steer the shared dialog procedure through dlg_handler() and read what
// it received through dlog() or commands().
class DialogTest : public wm::WmTest {
  protected:
    // The log and the handler are function-local statics that outlive a test, so both are reset
    // before any dialog can be made. The module has to be registered before a template can be
    // looked up by name through inst_.
    void SetUp() override {
        WmTest::SetUp();
        dlog().clear();
        dlg_handler() = nullptr;
        inst_ = PixRegisterExecutable(&kModule);
        ASSERT_GE(inst_, 32);
        main_ = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 500, 400);
    }
    // The handlers capture locals of the test body by reference, and those are gone by now. The
    // handler is dropped before the base class tears down, so that a late message to a dialog
    // cannot run a lambda over dead variables.
    void TearDown() override {
        dlg_handler() = nullptr;
        WmTest::TearDown();
    }
    // Creates the dialog and then drains the queue, so a test starts with the opening messages
    // already handled. If creation fails, d is 0; app_loop then skips IsDialogMessage, and the
    // caller sees the 0.
    HWND modeless(const char* name) {
        const HWND d = CreateDialog(inst_, name, main_, test_dlg_proc);
        app_loop(d);
        return d;
    }
    HINSTANCE inst_ = 0;
    HWND main_ = 0;
};

TEST_F(DialogTest, ItemsStandAtTheirDialogUnitsInTemplateOrder) {
    // A horizontal unit is a quarter of the base width and a vertical unit an eighth of the base
    // height. With 7 and 16 that makes x * 7 / 4 and y * 16 / 8, the source of all pixel values
    // below.
    EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(7, 16)));
    const HWND d = modeless("ITEMS");
    ASSERT_NE(d, 0);
    EXPECT_TRUE(IsWindowVisible(d));
    char caption[32];
    GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Items");

    // The dialog at (20, 10) units from the owner's client area, its client
    // area 100 x 60 units: 1.75 and 2 pixels a unit.
    POINT owner{0, 0}, dlg{0, 0};
    ClientToScreen(main_, &owner);
    ClientToScreen(d, &dlg);
    // The template's position applies to the outer frame but its size to the client area: left 20
    // * 7 / 4 = 35 and top 10 * 2 = 20 are measured on the frame, while 100 * 7 / 4 = 175 and 60 *
    // 2 = 120 are measured inside it.
    const RECT frame = screen_rect(d);
    EXPECT_EQ(frame.left - owner.x, 35);
    EXPECT_EQ(frame.top - owner.y, 20);
    RECT client{};
    GetClientRect(d, &client);
    EXPECT_EQ(client.right, 175);
    EXPECT_EQ(client.bottom, 120);

    // Walks the children from first to last sibling; this is the order in which Tab moves through
    // them.
    std::vector<int> order;
    for (HWND c = GetWindow(d, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
        order.push_back(GetDlgCtrlID(c));
    EXPECT_EQ(order, (std::vector<int>{10, 11, 500, 501, 12}));

    const HWND edit = GetDlgItem(d, 11);
    const RECT r = screen_rect(edit);
    EXPECT_EQ(r.left - dlg.x, 70);   // 40 units
    EXPECT_EQ(r.top - dlg.y, 12);    // 6 units
    EXPECT_EQ(r.right - r.left, 87); // 50 units, truncated
    EXPECT_EQ(r.bottom - r.top, 24);
    EXPECT_EQ(GetWindowLong(edit, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);

    // Each edge is converted by itself and rounded down: 4 gives 7, 8 gives 16, 10 gives 17.5 and
    // so 17, 13 gives 26.
    RECT units{4, 8, 10, 13};
    MapDialogRect(d, &units);
    EXPECT_EQ(units.left, 7);
    EXPECT_EQ(units.top, 16);
    EXPECT_EQ(units.right, 17);
    EXPECT_EQ(units.bottom, 26);
}

// A dialog that does not fit where its template puts it is moved onto the
// screen, so that its buttons can be reached; one larger than the screen
// keeps its top-left corner (and its caption) on it.
TEST_F(DialogTest, DialogThatDoesNotFitIsMovedOntoTheScreen) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Unmoved, the client area alone would end at least 300 * 7 / 4 + 175 = 700 pixels across and
    // 200 * 2 + 100 = 500 down, past both edges of a 640 x 480 screen. The frame is shifted just
    // far enough to touch them.
    const HWND far = modeless("FAR");
    ASSERT_NE(far, 0);
    const RECT f = screen_rect(far);
    EXPECT_EQ(f.right, sw);
    EXPECT_EQ(f.bottom, sh);
    const RECT cancel = screen_rect(GetDlgItem(far, IDCANCEL));
    EXPECT_LE(cancel.right, sw);
    EXPECT_LE(cancel.bottom, sh);

    // At 400 * 7 / 4 = 700 by 260 * 2 = 520 pixels no position fits, so lining up the right and
    // bottom edges would push the caption off the screen. The top-left corner takes precedence.
    const HWND huge = modeless("HUGE");
    ASSERT_NE(huge, 0);
    const RECT h = screen_rect(huge);
    EXPECT_EQ(h.left, 0);
    EXPECT_EQ(h.top, 0);
}

// A template that is absent, too short or names an unknown class gives 0 from CreateDialog and -1
// from DialogBox, which keeps failure apart from an EndDialog result of 0. The owner also has to
// end up enabled, since a modal dialog disables it.
TEST_F(DialogTest, TemplatesThatCannotBeMadeFail) {
    EXPECT_EQ(CreateDialog(inst_, "NONE", main_, test_dlg_proc), 0);
    EXPECT_EQ(CreateDialog(inst_, "SHORT", main_, test_dlg_proc), 0);
    EXPECT_EQ(CreateDialog(inst_, "BROKEN", main_, test_dlg_proc), 0);
    EXPECT_EQ(DialogBox(inst_, "NONE", main_, test_dlg_proc), -1);
    EXPECT_EQ(DialogBox(inst_, "BROKEN", main_, test_dlg_proc), -1);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(FindWindow(nullptr, "Broken"), 0) << "a half-made dialog is destroyed";
}

TEST_F(DialogTest, InitDialogComesAfterTheItemsAndTheFocusGoesToTheFirstTabStop) {
    bool items_there = false;
    dlg_handler() = [&](HWND d, UINT m, WPARAM wp, LPARAM lp) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            // Item 12 is the last row of the template, so finding it shows that all items exist by
            // now. The WPARAM carries the control about to receive the focus, here the first tab
            // stop, 11.
            items_there = GetDlgItem(d, 12) != 0 && wp == GetDlgItem(d, 11);
            EXPECT_EQ(lp, 1234);
        }
        // With no value returned, test_dlg_proc answers TRUE to WM_INITDIALOG, which lets the
        // dialog set the focus to the control named in the WPARAM.
        return std::nullopt;
    };
    const HWND d = CreateDialogParam(inst_, "ITEMS", main_, test_dlg_proc, 1234);
    app_loop(d);
    EXPECT_TRUE(items_there);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 11));
    EXPECT_EQ(GetActiveWindow(), d);
    // An edit field that gets the focus so has its whole text selected.
    EXPECT_EQ(SendDlgItemMessage(d, 11, EM_GETSEL, 0, 0), MAKELONG(0, 3));
}

TEST_F(DialogTest, ProcedureThatSetsTheFocusItselfKeepsIt) {
    dlg_handler() = [&](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m != WM_INITDIALOG)
            return std::nullopt;
        SetFocus(GetDlgItem(d, 12));
        // FALSE says that the procedure has placed the focus itself. TRUE would move it on to item
        // 11, the first tab stop.
        return FALSE;
    };
    const HWND d = modeless("ITEMS");
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 12));
}

TEST_F(DialogTest, ModelessDialogTakesTabEnterAndEscThroughTheApplicationLoop) {
    const HWND d = modeless("ITEMS");
    const HWND edit = GetDlgItem(d, 11);
    ASSERT_EQ(GetFocus(), edit);
    dlog().clear();

    press(VK_TAB);
    app_loop(d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 500));
    // The edit field told the dialog it lost the focus.
    EXPECT_EQ(commands(d), (std::vector<Command>{{11, EN_KILLFOCUS}}));

    // Shift+Tab goes back; Tab wraps from the last tab stop to the first.
    wm::key_down(VK_SHIFT);
    press(VK_TAB);
    wm::key_up(VK_SHIFT);
    app_loop(d);
    EXPECT_EQ(GetFocus(), edit);
    // Item 12 is the last tab stop in template order, so the next Tab has to wrap round to 11.
    SetFocus(GetDlgItem(d, 12));
    press(VK_TAB);
    app_loop(d);
    EXPECT_EQ(GetFocus(), edit);

    // Enter in the edit field: the default push button. Esc: IDCANCEL. No
    // handler ends the dialog, so it stays.
    dlog().clear();
    press(VK_RETURN);
    press(VK_ESCAPE);
    app_loop(d);
    EXPECT_EQ(commands(d), (std::vector<Command>{{501, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
    EXPECT_TRUE(IsWindowVisible(d));

    // Typing still reaches the edit field (the keys the dialog does not take
    // are translated and dispatched).
    SetDlgItemText(d, 11, "");
    SetFocus(edit);
    // The key press becomes a character message in TranslateMessage. app_loop keeps taking
    // messages until none waits, so that character reaches the edit field in the same call.
    press('7');
    app_loop(d);
    char text[16];
    GetDlgItemText(d, 11, text, sizeof text);
    EXPECT_STREQ(text, "7");
    EXPECT_FALSE(IsDialogMessage(d, nullptr));
    // The Tab key is one the dialog would take for itself; what rules it out is the target, main_,
    // which is neither the dialog nor one of its children. FALSE leaves the message for the
    // application's loop to dispatch.
    MSG other{};
    other.hwnd = main_;
    other.message = WM_KEYDOWN;
    other.wParam = VK_TAB;
    EXPECT_FALSE(IsDialogMessage(d, &other)) << "a message for another window";
}

TEST_F(DialogTest, FocusedPushButtonActsAsTheDefaultWhileItHasTheFocus) {
    const HWND d = modeless("ITEMS");
    const HWND options = GetDlgItem(d, 500);
    const HWND prescan = GetDlgItem(d, 501);
    // The reply packs two values: the low word is the ID of the default button and the high word
    // DC_HASDEFID says that there is one.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(501, DC_HASDEFID));
    EXPECT_NE(SendMessage(prescan, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);

    // A click on Options gives it the focus and the thick frame.
    wm::click(centre(options).x, centre(options).y);
    app_loop(d);
    ASSERT_EQ(GetFocus(), options);
    dlog().clear();
    press(VK_RETURN);
    app_loop(d);
    EXPECT_EQ(commands(d), (std::vector<Command>{{500, BN_CLICKED}}));
    EXPECT_NE(SendMessage(options, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    EXPECT_EQ(SendMessage(prescan, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);

    // Back in an edit field, Prescan is the default again.
    press(VK_TAB);
    press(VK_TAB);
    press(VK_TAB);
    app_loop(d);
    ASSERT_EQ(GetFocus(), GetDlgItem(d, 11));
    EXPECT_NE(SendMessage(prescan, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    EXPECT_EQ(SendMessage(options, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);

    // DM_SETDEFID moves the default; without one, Enter means IDOK.
    SendMessage(d, DM_SETDEFID, 500, 0);
    EXPECT_NE(SendMessage(options, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    EXPECT_EQ(SendMessage(prescan, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    // ID 0 leaves the dialog without a default button. Enter still sends IDOK, although the ITEMS
    // template has no control with that ID, so a procedure must not assume that such a button
    // exists.
    SendMessage(d, DM_SETDEFID, 0, 0);
    dlog().clear();
    press(VK_RETURN);
    app_loop(d);
    EXPECT_EQ(commands(d), (std::vector<Command>{{IDOK, BN_CLICKED}}));
}

TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndMnemonicsPickTheirItem) {
    const HWND d = modeless("RADIOS");
    // Sets a known starting state: the template checks no radio button, and the test goes on to
    // watch the check move away from 300.
    CheckRadioButton(d, 300, 302, 300);
    ASSERT_EQ(GetFocus(), GetDlgItem(d, 300));
    press(VK_DOWN);
    app_loop(d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 301));
    EXPECT_EQ(IsDlgButtonChecked(d, 301), 1u) << "the check follows the focus";
    EXPECT_EQ(IsDlgButtonChecked(d, 300), 0u);
    // From 301 the first Up reaches 300 and the second wraps to 302 instead of leaving the group.
    press(VK_UP);
    press(VK_UP); // wraps to the group's last button
    app_loop(d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 302));
    EXPECT_EQ(IsDlgButtonChecked(d, 302), 1u);

    // Tab leaves the group for the next tab stop.
    press(VK_TAB);
    app_loop(d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 400));

    // Alt+X: the radio button "Pi&xels"; a plain D on a button: "&Dither".
    wm::key_down(VK_MENU);
    press('X');
    wm::key_up(VK_MENU);
    app_loop(d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 301));
    EXPECT_EQ(IsDlgButtonChecked(d, 301), 1u);
    // The focus is on a radio button, which does not want typed characters, so the letter works as
    // a mnemonic without Alt. Besides moving the focus it clicks the check box, which toggles from
    // 0 to 1.
    press('D');
    app_loop(d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 400));
    EXPECT_EQ(IsDlgButtonChecked(d, 400), 1u);
}

TEST_F(DialogTest, DoubleClickCanBeSwallowedByTheProcedure) {
    bool swallowed = false;
    dlg_handler() = [&](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        // Windows get WM_LBUTTONDBLCLK only if their class has CS_DBLCLKS; without it the second
        // press arrives as a plain button-down. The style belongs to the class, so it affects
        // every window of that class and not just this dialog.
        if (m == WM_INITDIALOG)
            SetClassWord(d, GCW_STYLE, static_cast<WORD>(GetClassWord(d, GCW_STYLE) | CS_DBLCLKS));
        if (m == WM_LBUTTONDBLCLK) {
            swallowed = true;
            return TRUE;
        }
        return std::nullopt;
    };
    const HWND d = modeless("ITEMS");
    // The client area is 175 x 120 pixels, and the item reaching furthest right and down, 501,
    // ends at 92 * 7 / 4 = 161 and 54 * 2 = 108. The point therefore hits the dialog itself and
    // its procedure gets the clicks.
    POINT p{170, 115}; // clear of the items
    ClientToScreen(d, &p);
    wm::click(p.x, p.y);
    wm::click(p.x, p.y);
    app_loop(d);
    EXPECT_TRUE(swallowed);
    EXPECT_TRUE(IsWindow(d));
}

TEST_F(DialogTest, ModalDialogOpenedFromAModalDialog) {
    HWND outer = 0, inner = 0;
    int inner_result = 0;
    bool main_disabled = false, outer_disabled = false, outer_enabled_after = false;
    dlg_handler() = [&](HWND d, UINT m, WPARAM wp, LPARAM) -> std::optional<BOOL> {
        // The outer dialog is the first one made.
        const bool is_outer = outer == 0 || d == outer;
        if (m == WM_INITDIALOG && is_outer) {
            outer = d;
            // Posted, not acted on here, so that the inner dialog opens from within the outer
            // one's running modal loop and the two loops really nest.
            PostMessage(d, WM_USER + 5, 0, 0);
        }
        if (m == WM_INITDIALOG && !is_outer)
            inner = d;
        if (m == WM_USER + 5) {
            // Enter answers the inner dialog, Esc then the outer one.
            press(VK_RETURN);
            press(VK_ESCAPE);
            inner_result = DialogBox(inst_, "INNER", d, test_dlg_proc);
            outer_enabled_after = IsWindowEnabled(d) != FALSE && GetActiveWindow() == d;
            return TRUE;
        }
        if (m == WM_COMMAND && !is_outer && wp == IDOK) {
            // The enabled states are sampled while both dialogs are up, since both windows are
            // enabled again by the time the outer DialogBox returns.
            main_disabled = !IsWindowEnabled(main_);
            outer_disabled = !IsWindowEnabled(outer);
            EndDialog(d, 7);
            return TRUE;
        }
        if (m == WM_COMMAND && is_outer && wp == IDCANCEL) {
            // The inner call has returned 7 before the outer loop can reach the Esc, so this ends
            // with 7 * 10 = 70, showing that each result went to its own caller.
            EndDialog(d, inner_result * 10);
            return TRUE;
        }
        return std::nullopt;
    };
    EXPECT_EQ(DialogBox(inst_, "OUTER", main_, test_dlg_proc), 70);
    EXPECT_EQ(inner_result, 7);
    EXPECT_TRUE(main_disabled);
    EXPECT_TRUE(outer_disabled);
    EXPECT_TRUE(outer_enabled_after);
    EXPECT_FALSE(IsWindow(outer));
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(GetActiveWindow(), main_);
}

// A modal dialog of the main window started from an active modeless
// dialog (the fast driver's wait, started by the scanning window's
// Prescan) hands the activation back to that dialog, not to the owner:
// its caption stays active.
TEST_F(DialogTest, ModalDialogGivesTheActivationBackToTheWindowActiveBefore) {
    const HWND d = modeless("ITEMS");
    ASSERT_EQ(GetActiveWindow(), d);
    // Comparing with d keeps the handler away from the modeless dialog. Each modal dialog posts
    // itself an IDOK on opening, so its loop ends without any key press.
    dlg_handler() = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG && w != d)
            PostMessage(w, WM_COMMAND, IDOK, 0);
        if (m == WM_COMMAND && w != d) {
            EndDialog(w, 1);
            return TRUE;
        }
        return std::nullopt;
    };
    EXPECT_EQ(DialogBox(inst_, "OUTER", main_, test_dlg_proc), 1);
    EXPECT_EQ(GetActiveWindow(), d);
    // Without it, the owner comes first.
    DestroyWindow(d);
    EXPECT_EQ(DialogBox(inst_, "OUTER", main_, test_dlg_proc), 1);
    EXPECT_EQ(GetActiveWindow(), main_);
}

TEST_F(DialogTest, EndDialogInInitDialogReturnsWithoutShowing) {
    dlg_handler() = [&](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            // The dialog is ended before its modal loop has begun, so the result 3 has to be
            // remembered until DialogBox can return it, and the loop must not wait for input.
            EndDialog(d, 3);
            return TRUE;
        }
        return std::nullopt;
    };
    EXPECT_EQ(DialogBox(inst_, "OUTER", main_, test_dlg_proc), 3);
    EXPECT_TRUE(IsWindowEnabled(main_));
    for (const std::string& line : PixTest_Transcript())
        EXPECT_EQ(line.find("title=\"Outer\""), std::string::npos) << line;
}

TEST_F(DialogTest, SystemModalDialogDisablesEveryOtherWindow) {
    const HWND other = top("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100, 100);
    bool others_disabled = false;
    dlg_handler() = [&](HWND d, UINT m, WPARAM wp, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            PostMessage(d, WM_COMMAND, IDOK, 0);
        if (m == WM_COMMAND && wp == IDOK) {
            others_disabled = !IsWindowEnabled(main_) && !IsWindowEnabled(other);
            EndDialog(d, 1);
            return TRUE;
        }
        return std::nullopt;
    };
    // The owner is 0, so ownership cannot explain why main_ is disabled; DS_SYSMODAL has to reach
    // both unrelated top-level windows and enable them again afterwards.
    EXPECT_EQ(DialogBox(inst_, "SYSTEM", 0, test_dlg_proc), 1);
    EXPECT_TRUE(others_disabled);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_TRUE(IsWindowEnabled(other));
}

TEST_F(DialogTest, CloseIsCancelAndADialogWithoutHandlersStaysOpen) {
    const HWND d = modeless("ITEMS");
    dlog().clear();
    // WM_CLOSE is sent, not posted, and the IDCANCEL command is expected in the log at once,
    // without running the loop. With no handler set the procedure answers FALSE, and nothing ends
    // the dialog.
    SendMessage(d, WM_CLOSE, 0, 0);
    EXPECT_EQ(commands(d), (std::vector<Command>{{IDCANCEL, BN_CLICKED}}));
    EXPECT_TRUE(IsWindow(d));
}

// One text for GetDlgItemInt with the expected result. A failed conversion is expected as value 0
// with translated FALSE, and the flag is what tells it apart from a real zero.
struct IntCase {
    const char* text;
    BOOL is_signed;
    UINT value;
    BOOL translated;
};

TEST_F(DialogTest, ItemFunctionsGoThroughTheItems) {
    const HWND d = modeless("ITEMS");
    SetDlgItemText(d, 11, "hello world");
    char buf[6];
    EXPECT_EQ(GetDlgItemText(d, 11, buf, sizeof buf), 5) << "the size holds the terminator";
    EXPECT_STREQ(buf, "hello");
    // No item has ID 99. The call has to empty the buffer as well as return 0, or the caller would
    // go on reading the earlier "hello".
    EXPECT_EQ(GetDlgItemText(d, 99, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");

    SetDlgItemInt(d, 11, static_cast<UINT>(-12), TRUE);
    GetDlgItemText(d, 11, buf, sizeof buf);
    EXPECT_STREQ(buf, "-12");
    SetDlgItemInt(d, 11, 65535, FALSE);
    GetDlgItemText(d, 11, buf, sizeof buf);
    EXPECT_STREQ(buf, "65535");

    // Blanks around a number are accepted, but a stray letter fails the whole text instead of
    // yielding the leading digits. The limits are those of 16 bits: 65535 passes unsigned and
    // 65536 fails, while 32768 is already too large when signed.
    const IntCase cases[] = {
        {"42", FALSE, 42, TRUE},
        {" 42 ", FALSE, 42, TRUE},
        {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"-5", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"12a", FALSE, 0, FALSE},
        {"65536", FALSE, 0, FALSE},
        {"32768", TRUE, 0, FALSE},
        {"65535", FALSE, 65535, TRUE},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemText(d, 11, c.text);
        // 2 is neither TRUE nor FALSE, so the check on ok also fails if the call leaves the flag
        // unwritten.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(d, 11, &ok, c.is_signed), c.value);
        EXPECT_EQ(ok, c.translated);
    }

    const HWND r = modeless("RADIOS");
    // 302 is checked first so that the next call has something to clear: checking 301 must uncheck
    // the rest of the range 300 to 302.
    CheckRadioButton(r, 300, 302, 302);
    CheckRadioButton(r, 300, 302, 301);
    EXPECT_EQ(IsDlgButtonChecked(r, 300), 0u);
    EXPECT_EQ(IsDlgButtonChecked(r, 301), 1u);
    EXPECT_EQ(IsDlgButtonChecked(r, 302), 0u);
    CheckDlgButton(r, 400, 1);
    EXPECT_EQ(IsDlgButtonChecked(r, 400), 1u);
    CheckDlgButton(r, 400, 0);
    EXPECT_EQ(IsDlgButtonChecked(r, 400), 0u);
}

} // namespace
