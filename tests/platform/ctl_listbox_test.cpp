// List boxes: strings added and read back, sorting, the selection by
// mouse and keyboard with its notifications, and the scroll bar.
#include <string>
#include <vector>

#include "ctl_support.h"

namespace {

using ctl_test::CtlTest;

// List boxes are filled by messages, then driven by clicks, keys and further messages, and checked
// through the current selection, the strings read back and the codes the parent logged. The
// geometry constants tie these together: list() places the box at kTop with a border, and row_y()
// turns a row into a point to click. Tests that count rows pass a height of 4 * kItem + 2, which
// is 66: four rows of 16 and a border line at the top and bottom.
class CtlListTest : public CtlTest {
  protected:
    static constexpr int kId = 404;
    static constexpr int kTop = 10;
    static constexpr int kItem = 16; // the system font's height

    HWND list(DWORD style, int h = 100) {
        return make("LISTBOX", WS_BORDER | style, "", kId, 10, kTop, 150, h);
    }
    static void add(HWND l, std::vector<const char*> items) {
        for (const char* s : items)
            SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    // The count is taken first and each string is then fetched by index, so a string and its
    // terminator must fit in 64 bytes.
    static std::vector<std::string> items(HWND l) {
        std::vector<std::string> out;
        const LRESULT n = SendMessage(l, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[64] = "";
            SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.emplace_back(buf);
        }
        return out;
    }
    // The screen point of row i of the list (as shown from the top).
    static int row_y(int i) { return kTop + 1 + i * kItem + kItem / 2; }
};

TEST_F(CtlListTest, SortedIgnoresCaseAndUnsortedKeepsOrder) {
    const HWND sorted = list(LBS_SORT);
    add(sorted, {"banana", "Apple", "cherry", "apple2", "[SUB]"});
    // "[" comes before "a" but after "A", so "[SUB]" is first only when letters are folded to
    // small ones. "Apple" precedes "apple2" as the shorter of two equal beginnings.
    EXPECT_EQ(items(sorted),
              (std::vector<std::string>{"[SUB]", "Apple", "apple2", "banana", "cherry"}));
    const HWND plain = make("LISTBOX", WS_BORDER, "", 405, 200, 10, 150, 100);
    add(plain, {"b", "a"});
    SendMessage(plain, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("mid"));
    EXPECT_EQ(items(plain), (std::vector<std::string>{"b", "mid", "a"}));
}

TEST_F(CtlListTest, MessagesAndTheirErrors) {
    const HWND l = list(0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    add(l, {"one", "two", "three"});
    // The cases share one list and must run in this order. Index 3 is just past the three strings;
    // deleting string 0 returns the 2 that remain and moves the selection from 1 to 0, so that it
    // stays on "two".
    struct Case {
        const char* label;
        UINT msg;
        WPARAM wp;
        LRESULT expect;
    } cases[] = {
        {"cursel none", LB_GETCURSEL, 0, LB_ERR},
        {"setcursel beyond", LB_SETCURSEL, 3, LB_ERR},
        {"setcursel", LB_SETCURSEL, 1, 1},
        {"cursel", LB_GETCURSEL, 0, 1},
        {"textlen", LB_GETTEXTLEN, 2, 5},
        {"textlen beyond", LB_GETTEXTLEN, 9, LB_ERR},
        {"delete beyond", LB_DELETESTRING, 5, LB_ERR},
        {"delete first", LB_DELETESTRING, 0, 2},
        {"selection follows", LB_GETCURSEL, 0, 0},
        {"count", LB_GETCOUNT, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(l, c.msg, c.wp, 0), c.expect) << c.label;
    char buf[16];
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(buf)), LB_ERR);
    // The search starts at the top because of the -1. "TH" matches the start of "three" whatever
    // the case, at index 1 now that "one" is gone.
    EXPECT_EQ(
        SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("TH")), 1);
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(CtlListTest, ClickSelectsAndDoubleClickNotifies) {
    const HWND l = list(LBS_NOTIFY);
    add(l, {"a.pxf", "b.pxf", "c.pxf"});
    // Row 1 is clicked at y 10 + 1 + 16 + 8 = 35, the middle of the row.
    click_at(50, row_y(1));
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codes(kId), (std::vector<WORD>{LBN_SELCHANGE}));
    // The second click on the same spot is a double click; the selection does not change, so no
    // second LBN_SELCHANGE comes.
    click_at(50, row_y(1));
    EXPECT_EQ(codes(kId), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));

    // A click below the last string changes nothing.
    wm::log().clear();
    // This is y 99, still inside the box, which ends at 109, but below the third row, which ends
    // at 58.
    click_at(50, row_y(5));
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(codes(kId).empty());
}

TEST_F(CtlListTest, WithoutNotifyTheParentHearsNothing) {
    const HWND l = list(0);
    add(l, {"a", "b"});
    click_at(50, row_y(0));
    // Even a double click stays silent without LBS_NOTIFY, though the selection itself has moved.
    click_at(50, row_y(0));
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(codes(kId).empty());
}

TEST_F(CtlListTest, KeyboardMovesTheSelection) {
    const HWND l = list(LBS_NOTIFY, 4 * kItem + 2);
    add(l, {"alpha", "beta", "bravo", "charlie", "delta", "echo", "foxtrot"});
    SetFocus(l);
    // The list starts with no selection, so the first Down selects 0. Page Down moves three rows
    // in this four-row box. Typing "b" goes to the next match and wraps: from 3 to "beta" at 1,
    // then "bravo" at 2, then 1 again.
    struct Step {
        int vk;
        char ch;
        LRESULT sel;
    } steps[] = {
        {VK_DOWN, 0, 0}, {VK_DOWN, 0, 1}, {VK_END, 0, 6}, {VK_UP, 0, 5}, {VK_HOME, 0, 0},
        {VK_NEXT, 0, 3}, {0, 'b', 1},     {0, 'b', 2},    {0, 'b', 1},   {VK_PRIOR, 0, 0},
    };
    for (const Step& s : steps) {
        // A vk of 0 marks a step that types its character instead.
        if (s.vk != 0)
            key(s.vk);
        else
            type(std::string(1, s.ch));
        EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), s.sel) << s.vk << " " << s.ch;
    }
    // Each step changes the selection, so each must send exactly one notification.
    EXPECT_EQ(codes(kId).size(), std::size(steps));
}

TEST_F(CtlListTest, ScrollBarAppearsWhenTheStringsDoNotFit) {
    const HWND l = list(WS_VSCROLL, 4 * kItem + 2);
    add(l, {"1", "2", "3"});
    // The style bit tells whether the bar is showing: it was asked for, but three strings fit in
    // four rows.
    EXPECT_EQ(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL, 0);
    add(l, {"4", "5", "6", "7", "8"});
    EXPECT_NE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL, 0);
    int lo = -1, hi = -1;
    GetScrollRange(l, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    // The range holds top rows, not strings: eight strings less four visible rows give 4.
    EXPECT_EQ(hi, 4);
    // Selecting the last string brings it into view.
    SendMessage(l, LB_SETCURSEL, 7, 0);
    // Rows 4 to 7 are in view when row 7 is at the bottom.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 4);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), 4);
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL, 0);
}

} // namespace
