// Single-line edit fields driven as a user drives them: clicks at the
// field's place, characters and keys to the focused field.
#include <string>

#include "ctl_support.h"
#include "pixplat/automation.h"

namespace {

using ctl_test::CtlTest;

// Fields are made on the parent window, focused by a click, and fed characters and keys that go to
// whichever control has the focus. The tests then read the text, the selection and the logged
// notifications. edit() uses one id and one place, so a test that needs a second field makes it
// directly with another id further down. The log is not cleared between steps, so codes() gives a
// field's whole history in order.
class CtlEditTest : public CtlTest {
  protected:
    HWND edit(DWORD style, const char* text = "", int w = 200) {
        return make("EDIT", WS_BORDER | style, text, kId, 10, 10, w, 24);
    }
    static constexpr int kId = 300;
};

TEST_F(CtlEditTest, FocusNotificationsCarryIdHandleAndCode) {
    const HWND e = edit(ES_AUTOHSCROLL);
    const HWND other = make("EDIT", WS_BORDER, "", 301, 10, 50, 100, 24);
    click_at(20, 20);
    EXPECT_EQ(GetFocus(), e);
    click_at(20, 60);
    EXPECT_EQ(GetFocus(), other);

    // codes() drops the control's handle, so the notes are walked here to compare it; the flag
    // keeps the loop from passing when there is no such note.
    const auto ns = notes();
    bool kill = false;
    for (const auto& n : ns)
        if (n.id == kId && n.code == EN_KILLFOCUS) {
            EXPECT_EQ(n.ctl, e);
            kill = true;
        }
    EXPECT_TRUE(kill);
    EXPECT_EQ(codes(kId), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
    EXPECT_EQ(codes(301), (std::vector<WORD>{EN_SETFOCUS}));
}

// The field that loses the focus repaints without its caret or selection
// while it is told so: only the focus shows either.
TEST_F(CtlEditTest, OnlyTheFocusShowsACaretOrASelection) {
    const HWND e = edit(ES_AUTOHSCROLL, "0.00");
    const HWND other = make("EDIT", WS_BORDER, "6.40", 301, 10, 50, 100, 24);
    click_at(200, 20);
    SendMessage(e, EM_SETSEL, 0, MAKELONG(0, 32767));
    click_at(20, 60);
    ASSERT_EQ(GetFocus(), other);
    const wm::PictureDir pictures;
    EXPECT_EQ(pixauto::check_painting(pictures.prefix(), true), "");
}

TEST_F(CtlEditTest, TypingEditsAtTheCaretAndNotifiesChanges) {
    const HWND e = edit(ES_AUTOHSCROLL, "ac");
    click_at(200, 20); // past the text: the caret goes to the end
    // The text goes from "ac" to "acd", the caret moves to 1, and "b" makes "abcd". Backspace at
    // the end then leaves "abc", and Delete at the start leaves "bc".
    type("d");
    key(VK_HOME);
    key(VK_RIGHT);
    type("b");
    EXPECT_EQ(text(e), "abcd");
    key(VK_END);
    type("\b");
    key(VK_HOME);
    key(VK_DELETE);
    EXPECT_EQ(text(e), "bc");

    // Shift+Left selects; a character replaces the selection.
    key(VK_END);
    // Shift stays down across both key() calls and is released before the "x" is typed. From the
    // end of "bc" two steps left select 0 to 2, with the start in the low word.
    wm::key_down(VK_SHIFT);
    key(VK_LEFT);
    key(VK_LEFT);
    wm::key_up(VK_SHIFT);
    wm::pump();
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(0, 2));
    type("x");
    EXPECT_EQ(text(e), "x");
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);

    // The log also holds the focus code from the click, so only the two change codes are kept.
    // Caret moves and selecting add none.
    std::vector<WORD> changes;
    for (WORD c : codes(kId))
        if (c == EN_CHANGE || c == EN_UPDATE)
            changes.push_back(c);
    // d, b, Backspace, Delete, x: each an update before the change.
    ASSERT_EQ(changes.size(), 10u);
    for (size_t i = 0; i < changes.size(); i += 2) {
        EXPECT_EQ(changes[i], EN_UPDATE);
        EXPECT_EQ(changes[i + 1], EN_CHANGE);
    }
}

TEST_F(CtlEditTest, SetTextNotifiesAChangeAndReadsBack) {
    const HWND e = edit(0);
    // Only notifications caused by SetWindowText should count, not those from making the field.
    wm::log().clear();
    SetWindowText(e, "150");
    EXPECT_TRUE(got(kId, EN_CHANGE));
    EXPECT_EQ(text(e), "150");
    EXPECT_EQ(GetWindowTextLength(e), 3);
    // Three bytes hold two characters and the terminator, so "150" is cut to "15" and 2 is
    // returned, while GetWindowTextLength still gives 3.
    char small[3];
    EXPECT_EQ(GetWindowText(e, small, sizeof small), 2);
    EXPECT_STREQ(small, "15");
}

TEST_F(CtlEditTest, LimitRefusesCharactersWithBeepAndMaxText) {
    const HWND e = edit(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    click_at(20, 20);
    // Cleared after the click, so a beep found below comes from the typing, where the fifth
    // character is refused.
    PixTest_ClearTranscript();
    type("12345");
    EXPECT_EQ(text(e), "1234");
    EXPECT_TRUE(got(kId, EN_MAXTEXT));
    bool beeped = false;
    // rfind with position 0 tests whether the line starts with "beep".
    for (const std::string& line : PixTest_Transcript())
        beeped = beeped || line.rfind("beep", 0) == 0;
    EXPECT_TRUE(beeped);

    // A selection replaced within the limit is accepted.
    SendMessage(e, EM_SETSEL, 0, MAKELONG(0, 32767));
    // The field is full at four characters, but all are selected, so the result is one character
    // long.
    type("9");
    EXPECT_EQ(text(e), "9");
}

TEST_F(CtlEditTest, SelectAllRangesAndReplaceSel) {
    struct Case {
        WORD start, end;
        LRESULT expect;
    } cases[] = {
        {0, 32767, MAKELONG(0, 5)},                         // everything
        {1, 3, MAKELONG(1, 3)},     {3, 1, MAKELONG(1, 3)}, // reversed ends
        {2, 99, MAKELONG(2, 5)},                            // clamped to the text
        {7, 9, MAKELONG(5, 5)},
    };
    const HWND e = edit(0, "hello");
    for (const Case& c : cases) {
        SendMessage(e, EM_SETSEL, 0, MAKELONG(c.start, c.end));
        EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), c.expect) << c.start << ".." << c.end;
    }
    // Positions 1 to 4 of "hello" cover "ell", so the replacement gives "h", "EL", "o".
    SendMessage(e, EM_SETSEL, 0, MAKELONG(1, 4));
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("EL"));
    EXPECT_EQ(text(e), "hELo");
}

TEST_F(CtlEditTest, AutoScrollKeepsTypingWhileAFixedFieldStopsAtItsEdge) {
    const std::string longer(40, 'W');
    const HWND scrolls = edit(ES_AUTOHSCROLL, "", 60);
    click_at(20, 20);
    type(longer);
    EXPECT_EQ(text(scrolls), longer);
    // The caret is at the end and the end is in view: the field's right
    // part shows text, its left part shows the middle of it.
    EXPECT_EQ(SendMessage(scrolls, EM_GETSEL, 0, 0), MAKELONG(40, 40));

    // Without ES_AUTOHSCROLL a character that would pass the edge is refused. How many fit depends
    // on the font, so only bounds are checked.
    const HWND fixed = make("EDIT", WS_BORDER, "", 302, 10, 50, 60, 24);
    click_at(20, 60);
    type(longer);
    const std::string kept = text(fixed);
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), longer.size());
    EXPECT_TRUE(got(302, EN_MAXTEXT));
}

TEST_F(CtlEditTest, ClickPlacesTheCaretAndDragSelects) {
    const HWND e = edit(0, "abcdefgh");
    RECT r;
    GetWindowRect(e, &r);
    const int y = (r.top + r.bottom) / 2;
    click_at(r.left + 1, y);
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(0, 0));
    wm::move(r.left + 2, y);
    wm::down(r.left + 2, y);
    // The drag ends far past the eight letters, so the selection stops at 8.
    wm::move(r.right - 2, y);
    wm::up(r.right - 2, y);
    wm::pump();
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(0, 8));
}

TEST_F(CtlEditTest, AnswersTheDialogCode) {
    const HWND e = edit(0);
    const LRESULT code = SendMessage(e, WM_GETDLGCODE, 0, 0);
    // The bits are tested one by one, so the field may answer with others as well.
    EXPECT_TRUE(code & DLGC_HASSETSEL);
    EXPECT_TRUE(code & DLGC_WANTCHARS);
}

} // namespace
