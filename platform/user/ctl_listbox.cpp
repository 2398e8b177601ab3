// The "LISTBOX" class, single selection: strings kept in order or sorted
// without regard to case (LBS_SORT), the selection shown inverted,
// LBN_SELCHANGE and LBN_DBLCLK to the parent (LBS_NOTIFY), the keyboard
// (arrows, Home, End, the page keys, a letter jumping to the next string
// that starts with it) and the window's own vertical scroll bar, shown
// while the strings do not fit.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "pixplat/dialog.h"
#include "user/ctl_classes.h"
#include "user/ctl_common.h"

namespace pix::ctl {

namespace {

// Keeps a list box's strings, selection and top row in a ListState per window and serves the
// LISTBOX messages from it. listbox_proc makes the state at WM_NCCREATE, finds it again for each
// later message and drops it at WM_NCDESTROY. Keyboard and mouse selection goes through
// user_select, which can notify the parent; the LB_ messages edit the state directly and send no
// notification. Changes to the strings, the selection or the top row end in changed, which
// corrects the top row and the scroll bar before it repaints. That order lets callers leave top
// out of range for a moment.
constexpr int kMargin = 2;

struct ListState {
    std::vector<std::string> items;
    // Index of the selected string, -1 when none is. Inserting and deleting shift it so that it
    // stays on the same string.
    int sel = -1;
    // Index of the string drawn in the first row; update_scroll keeps it between 0 and the count
    // less the whole rows that fit.
    int top = 0;
    bool wants_vscroll = false; // created with WS_VSCROLL
    // True from a button press until the release or the loss of focus; WM_MOUSEMOVE selects only
    // while it is set.
    bool mouse_down = false;
};

StateMap<ListState>& states() {
    static StateMap<ListState> m;
    return m;
}

int count(const ListState& s) {
    return static_cast<int>(s.items.size());
}

// Measured afresh at each call with the font in the window's DC. The result is at least 1 because
// rows, index_at and paint divide by it or step by it.
int item_height(HWND wnd) {
    const HDC dc = GetDC(wnd);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(wnd, dc);
    return std::max<int>(1, tm.tmHeight);
}

// Whole rows only: a client area 70 high with rows of 16 gives 4, though paint also draws the cut
// fifth one. Never less than 1, so the page and scroll arithmetic holds in a tiny window.
int rows(HWND wnd) {
    const RECT c = client_rect(wnd);
    return std::max(1, (c.bottom - c.top) / item_height(wnd));
}

bool notifies(HWND wnd) {
    return (style_of(wnd) & LBS_NOTIFY) != 0;
}

// The scroll bar follows the strings: shown while they do not fit, its
// range the top positions there are.
void update_scroll(HWND wnd, ListState& s) {
    const int n = rows(wnd);
    // With 10 strings and 4 rows the last top is 6, and a top of 8 becomes 6. When all strings
    // fit, the upper limit is 0. This runs even without a scroll bar, since the keyboard scrolls
    // too.
    s.top = std::clamp(s.top, 0, std::max(0, count(s) - n));
    if (!s.wants_vscroll)
        return;
    const bool need = count(s) > n;
    ShowScrollBar(wnd, SB_VERT, need ? TRUE : FALSE);
    if (need) {
        SetScrollRange(wnd, SB_VERT, 0, count(s) - n, FALSE);
        SetScrollPos(wnd, SB_VERT, s.top, TRUE);
    }
}

// With LBS_NOREDRAW the state and the scroll bar are still brought up to date, and only the
// immediate repaint is left out.
void changed(HWND wnd, ListState& s) {
    update_scroll(wnd, s);
    if ((style_of(wnd) & LBS_NOREDRAW) == 0)
        repaint_now(wnd);
}

// Scrolls by the least amount that makes the string a whole visible row. With 4 rows and top 0,
// index 7 gives top 4, so rows 4 to 7 show. It only sets top; the caller must call changed
// afterwards.
void show_item(HWND wnd, ListState& s, int index) {
    if (index < 0)
        return;
    const int n = rows(wnd);
    if (index < s.top)
        s.top = index;
    else if (index >= s.top + n)
        s.top = index - n + 1;
}

// The user moved the selection: shown, and told to the parent.
void user_select(HWND wnd, ListState& s, int index) {
    index = std::clamp(index, 0, count(s) - 1);
    if (count(s) == 0)
        return;
    show_item(wnd, s, index);
    const bool moved = index != s.sel;
    s.sel = index;
    changed(wnd, s);
    // Sent last, once the state is complete and painted, because the parent may query the list or
    // even destroy it from here. A selection that stays where it was sends nothing.
    if (moved && notifies(wnd))
        notify(wnd, LBN_SELCHANGE);
}

// upper_bound puts a string after those equal to it: "pear" added to "apple", "Pear" lands at
// index 2. The search relies on the items being in this order already.
int insert_sorted(ListState& s, const char* text) {
    auto it = std::upper_bound(
        s.items.begin(), s.items.end(), text,
        [](const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) < 0; });
    // Worked out before the insert, which may move the vector's storage and make the iterator
    // invalid.
    const int index = static_cast<int>(it - s.items.begin());
    s.items.insert(it, text);
    return index;
}

// An index of -1 or one past the count appends; the index really used is returned.
int insert_at(ListState& s, int index, const char* text) {
    if (index < 0 || index > count(s))
        index = count(s);
    s.items.insert(s.items.begin() + index, text);
    return index;
}

// A string that starts with prefix (without regard to case), searching
// after index start and round to the beginning.
int find_prefix(const ListState& s, int start, const char* prefix) {
    const int n = count(s);
    if (n == 0 || prefix == nullptr)
        return LB_ERR;
    const size_t len = std::strlen(prefix);
    if (start < -1 || start >= n)
        start = -1;
    // Looks at each string once, the one at start last: with 5 strings and start 2 the order is 3,
    // 4, 0, 1, 2. A start of -1, or one out of range, begins at 0. An empty prefix matches the
    // first string looked at.
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (strncasecmp(s.items[static_cast<size_t>(i)].c_str(), prefix, len) == 0)
            return i;
    }
    return LB_ERR;
}

int index_at(HWND wnd, const ListState& s, int y) {
    // Division rounds towards zero, so without this case a point just above the window would count
    // as the top row. Returning top - 1 lets an upward drag scroll. The result can also lie past
    // the last string, so callers must check or clamp it.
    if (y < 0)
        return s.top - 1;
    return s.top + y / item_height(wnd);
}

void paint(HWND wnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(wnd, &ps);
    if (dc == 0)
        return;
    const RECT c = client_rect(wnd);
    // The whole background is filled here because WM_ERASEBKGND reports it as done without drawing
    // anything.
    fill(dc, c, COLOR_WINDOW);
    if (const ListState* s = states().find(wnd)) {
        const int h = item_height(wnd);
        SetBkMode(dc, TRANSPARENT);
        for (int i = s->top, y = 0; i < count(*s) && y < c.bottom; ++i, y += h) {
            const RECT row{c.left, static_cast<int16_t>(y), c.right, static_cast<int16_t>(y + h)};
            const std::string& t = s->items[static_cast<size_t>(i)];
            use_text_colour(dc, wnd);
            TextOut(dc, kMargin, y, t.c_str(), static_cast<int>(t.size()));
            // Inverted after the text is drawn, so that text and background both change.
            if (i == s->sel)
                InvertRect(dc, &row);
        }
        if (has_focus(wnd)) {
            // With nothing selected the focus rectangle marks the top row. If the selected row is
            // scrolled out of view, the test on y leaves the rectangle out.
            const int i = s->sel >= 0 ? s->sel : s->top;
            const int y = (i - s->top) * h;
            if (y >= 0 && y < c.bottom)
                focus_rect(dc, RECT{c.left, static_cast<int16_t>(y), c.right,
                                    static_cast<int16_t>(y + h)});
        }
    }
    EndPaint(wnd, &ps);
}

// Returns true for keys it used; the others go on to DefWindowProc. Targets may fall outside the
// list, as user_select clamps them: Up on string 0 asks for -1 and stays at 0.
bool on_key(HWND wnd, ListState& s, WPARAM vk) {
    const int n = rows(wnd);
    const int cur = s.sel;
    switch (vk) {
    case VK_UP:
        user_select(wnd, s, cur < 0 ? 0 : cur - 1);
        return true;
    case VK_DOWN:
        user_select(wnd, s, cur < 0 ? 0 : cur + 1);
        return true;
    case VK_HOME:
        user_select(wnd, s, 0);
        return true;
    case VK_END:
        user_select(wnd, s, count(s) - 1);
        return true;
    case VK_PRIOR:
        // One row less than a page, so a row of context remains: with 4 rows and string 10
        // selected, Page Up goes to 7.
        user_select(wnd, s, (cur < 0 ? 0 : cur) - (n - 1));
        return true;
    case VK_NEXT:
        user_select(wnd, s, (cur < 0 ? 0 : cur) + (n - 1));
        return true;
    default:
        return false;
    }
}

// Moves only the view, never the selection. The cases may push top below 0 or past the end, as
// SB_BOTTOM does on purpose; changed pulls it back into range.
void on_vscroll(HWND wnd, ListState& s, WPARAM code, LPARAM lparam) {
    const int n = rows(wnd);
    switch (code) {
    case SB_LINEUP:
        --s.top;
        break;
    case SB_LINEDOWN:
        ++s.top;
        break;
    case SB_PAGEUP:
        s.top -= n - 1;
        break;
    case SB_PAGEDOWN:
        s.top += n - 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb position comes in the low word of lparam.
        s.top = static_cast<int16_t>(LOWORD(lparam));
        break;
    case SB_TOP:
        s.top = 0;
        break;
    case SB_BOTTOM:
        s.top = count(s);
        break;
    default:
        return;
    }
    changed(wnd, s);
}

LRESULT get_text(const ListState& s, WPARAM index, LPARAM lparam) {
    const int i = static_cast<int16_t>(index);
    char* buf = reinterpret_cast<char*>(lparam);
    if (i < 0 || i >= count(s) || buf == nullptr)
        return LB_ERR;
    const std::string& t = s.items[static_cast<size_t>(i)];
    // No buffer size comes with the message, so the caller must provide the string's length plus
    // one byte, the length being what LB_GETTEXTLEN returns.
    std::memcpy(buf, t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

LRESULT add(HWND wnd, ListState& s, int index, LPARAM lparam, bool sorted) {
    const char* text = reinterpret_cast<const char*>(lparam);
    if (text == nullptr)
        text = "";
    const int at = sorted ? insert_sorted(s, text) : insert_at(s, index, text);
    // A string put at or before the selected one pushes it down: selection 2 becomes 3 after an
    // insert at 1. With no selection, -1 is below every index and stays.
    if (s.sel >= at)
        ++s.sel;
    changed(wnd, s);
    return at;
}

} // namespace

LRESULT listbox_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
        ListState& s = states().make(wnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        // Remembered here because the style bit is taken away below, and update_scroll needs to
        // know that a bar was asked for.
        s.wants_vscroll = cs != nullptr && (cs->style & WS_VSCROLL) != 0;
        const LRESULT r = DefWindowProc(wnd, msg, wparam, lparam);
        // The bar appears once the strings no longer fit.
        if (s.wants_vscroll)
            SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(style_of(wnd) & ~WS_VSCROLL));
        return r;
    }
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get the
    // default handling.
    ListState* s = states().find(wnd);
    if (s == nullptr)
        return DefWindowProc(wnd, msg, wparam, lparam);
    // Taken as a signed 16-bit value, so 0xFFFF is read as the index -1.
    const int wi = static_cast<int16_t>(wparam);
    switch (msg) {
    case WM_NCDESTROY:
        states().drop(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_SIZE:
        update_scroll(wnd, *s);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing the focus ends a drag, or later mouse moves would go on selecting with no button
        // held.
        if (msg == WM_KILLFOCUS && s->mouse_down) {
            s->mouse_down = false;
            if (GetCapture() == wnd)
                ReleaseCapture();
        }
        repaint_now(wnd);
        return 0;
    case WM_LBUTTONDOWN: {
        if (!has_focus(wnd))
            SetFocus(wnd);
        // SetFocus runs other windows' handlers, which may destroy this one, so the state is
        // looked up again.
        if ((s = states().find(wnd)) == nullptr)
            return 0;
        s->mouse_down = true;
        SetCapture(wnd);
        const int i = index_at(wnd, *s, MAKEPOINT(lparam).y);
        if (i >= 0 && i < count(*s))
            user_select(wnd, *s, i);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->mouse_down && count(*s) > 0) {
            const int i = index_at(wnd, *s, MAKEPOINT(lparam).y);
            // Limited to one row beyond either edge, so each mouse move outside the window scrolls
            // by one row at most.
            user_select(wnd, *s, std::clamp(i, s->top - 1, s->top + rows(wnd)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->mouse_down) {
            s->mouse_down = false;
            if (GetCapture() == wnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        const int i = index_at(wnd, *s, MAKEPOINT(lparam).y);
        if (i < 0 || i >= count(*s))
            return 0;
        user_select(wnd, *s, i);
        // The LBN_SELCHANGE handler may have destroyed the list, so the state is looked up again
        // before the second notification.
        if ((s = states().find(wnd)) != nullptr && notifies(wnd))
            notify(wnd, LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN:
        if (on_key(wnd, *s, wparam))
            return 0;
        break;
    case WM_CHAR:
        if (wparam > 0x20 && wparam <= 0xFF) {
            const char prefix[2] = {static_cast<char>(wparam), '\0'};
            // The search begins after the selection, so pressing the same letter again steps
            // through the strings that start with it and wraps round.
            const int i = find_prefix(*s, s->sel, prefix);
            if (i != LB_ERR)
                user_select(wnd, *s, i);
            return 0;
        }
        break;
    case WM_VSCROLL:
        on_vscroll(wnd, *s, wparam, lparam);
        return 0;
    case LB_ADDSTRING:
        // The index -1 means append and has no effect in a sorted list.
        return add(wnd, *s, -1, lparam, (style_of(wnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        if (wi < -1 || wi > count(*s))
            return LB_ERR;
        // The given place is used even in an LBS_SORT list.
        return add(wnd, *s, wi, lparam, false);
    case LB_DELETESTRING:
        if (wi < 0 || wi >= count(*s))
            return LB_ERR;
        s->items.erase(s->items.begin() + wi);
        // Deleting the selected string leaves no selection; deleting one above it moves the index
        // down, from 3 to 2 when string 1 goes.
        if (s->sel == wi)
            s->sel = -1;
        else if (s->sel > wi)
            --s->sel;
        changed(wnd, *s);
        return count(*s);
    case LB_RESETCONTENT:
        s->items.clear();
        s->sel = -1;
        s->top = 0;
        changed(wnd, *s);
        return 0;
    case LB_SETCURSEL:
        // An index of -1 is the way to clear the selection, and it returns LB_ERR just as a bad
        // index does.
        if (wi < 0 || wi >= count(*s)) {
            s->sel = -1;
            changed(wnd, *s);
            return LB_ERR;
        }
        s->sel = wi;
        show_item(wnd, *s, wi);
        changed(wnd, *s);
        return wi;
    case LB_GETCURSEL:
        return s->sel >= 0 ? s->sel : LB_ERR;
    case LB_SETSEL: {
        const int i = static_cast<int16_t>(LOWORD(lparam));
        if (i < -1 || i >= count(*s))
            return LB_ERR;
        // Clearing an index other than the selected one changes nothing; -1 clears whatever is
        // selected.
        if (wparam != 0)
            s->sel = i;
        else if (i == -1 || i == s->sel)
            s->sel = -1;
        changed(wnd, *s);
        return 0;
    }
    case LB_GETSEL:
        if (wi < 0 || wi >= count(*s))
            return LB_ERR;
        return wi == s->sel ? 1 : 0;
    case LB_GETTEXT:
        return get_text(*s, wparam, lparam);
    case LB_GETTEXTLEN:
        if (wi < 0 || wi >= count(*s))
            return LB_ERR;
        return static_cast<LRESULT>(s->items[static_cast<size_t>(wi)].size());
    case LB_GETCOUNT:
        return count(*s);
    case LB_FINDSTRING:
        return find_prefix(*s, wi, reinterpret_cast<const char*>(lparam));
    case LB_SELECTSTRING: {
        const int i = find_prefix(*s, wi, reinterpret_cast<const char*>(lparam));
        if (i == LB_ERR)
            return LB_ERR;
        s->sel = i;
        show_item(wnd, *s, i);
        changed(wnd, *s);
        return i;
    }
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        // The lower bound of 1 allows index 0 in an empty list. changed may then reduce an
        // accepted index so that the last rows stay filled.
        if (wi < 0 || wi >= std::max(1, count(*s)))
            return LB_ERR;
        s->top = wi;
        changed(wnd, *s);
        return 0;
    case LB_DIR:
        return list_directory(wnd, wparam, reinterpret_cast<const char*>(lparam));
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wparam, lparam);
}

} // namespace pix::ctl
