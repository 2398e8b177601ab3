// The "EDIT" class, single line: the text with a caret and a selection
// (shown inverted), typing, Backspace and Delete, Home, End and the arrows
// (with Shift to select), the mouse placing the caret and dragging a
// selection, a length limit, alignment, and scrolling sideways to keep
// the caret in view (ES_AUTOHSCROLL; without it the text stops at the
// right edge).
#include <algorithm>
#include <cctype>
#include <string>

#include "pixplat/dialog.h"
#include "pixplat/user.h"
#include "user/ctl_classes.h"
#include "user/ctl_common.h"

namespace pix::ctl {

namespace {

// Kept free at both the left and the right, so room takes it off twice.
constexpr int kMargin = 2;
constexpr size_t kNoLimit = 30000; // the most an edit field holds
// An end position this high in EM_SETSEL stands for the end of the text.
constexpr WORD kSelectAllEnd = 32767;

// The caret and anchor are indexes from 0 to text.size(), and equal values mean no selection.
// Whatever shortens the text must set both again, or later substr calls would go out of range.
struct EditState {
    std::string text;
    size_t caret = 0;  // the moving end of the selection
    size_t anchor = 0; // the fixed end
    size_t limit = kNoLimit;
    int scroll = 0; // pixels of the text scrolled off to the left
    bool modified = false;
    bool dragging = false;
};

StateMap<EditState>& states() {
    static StateMap<EditState> m;
    return m;
}

// Selecting leftward puts the caret before the anchor: anchor 5 and caret 2 select characters 2 to
// 4, with sel_lo 2 and sel_hi 5.
size_t sel_lo(const EditState& s) {
    return std::min(s.caret, s.anchor);
}
size_t sel_hi(const EditState& s) {
    return std::max(s.caret, s.anchor);
}

// The text as shown: stars for a password.
std::string shown(HWND wnd, const EditState& s) {
    // One star for each character keeps the indexes of the shown text equal to those of the real
    // text. Measuring must use this string, as that is what is drawn.
    if ((style_of(wnd) & ES_PASSWORD) != 0)
        return std::string(s.text.size(), '*');
    return s.text;
}

// Pixel widths, measured with a context of the control.
class Measure {
  public:
    // Holds a device context from construction to destruction, so an instance should live no
    // longer than one calculation.
    explicit Measure(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
    ~Measure() { ReleaseDC(wnd_, dc_); }
    // A copy would release the same context a second time.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    int width(const std::string& t, size_t n) const {
        if (n == 0 || dc_ == 0)
            return 0;
        return LOWORD(GetTextExtent(dc_, t.c_str(), static_cast<int>(std::min(n, t.size()))));
    }

  private:
    HWND wnd_;
    HDC dc_;
};

int room(HWND wnd) {
    const RECT c = client_rect(wnd);
    // A client area 100 wide leaves 96 pixels for text; one narrower than the margins leaves 0.
    return std::max(0, c.right - c.left - 2 * kMargin);
}

// Where the text's first character is drawn (client x).
int text_origin(HWND wnd, const EditState& s, const Measure& m) {
    const DWORD style = style_of(wnd);
    const std::string t = shown(wnd, s);
    const int w = m.width(t, t.size());
    const int r = room(wnd);
    // Alignment applies while the text fits. With 96 pixels of room and text 40 wide, centred text
    // starts at 2 + 28 = 30 and right-aligned text at 2 + 56 = 58. Wider text is placed by scroll
    // instead.
    if (w <= r) {
        if ((style & 3) == ES_CENTER)
            return kMargin + (r - w) / 2;
        if ((style & 3) == ES_RIGHT)
            return kMargin + r - w;
    }
    return kMargin - s.scroll;
}

// The character boundary nearest to client x.
size_t index_at(HWND wnd, const EditState& s, int x) {
    const Measure m(wnd);
    const std::string t = shown(wnd, s);
    const int origin = text_origin(wnd, s, m);
    size_t best = 0;
    int best_d = 1 << 30;
    // Tries each boundary, the one after the last character included. With characters 8 wide and
    // the origin at 2, x = 15 is 5 from boundary 1 and 3 from boundary 2, so the result is 2. On a
    // tie the earlier boundary wins.
    for (size_t i = 0; i <= t.size(); ++i) {
        const int d = std::abs(origin + m.width(t, i) - x);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// Scrolls so that the caret is inside the field.
void keep_caret_visible(HWND wnd, EditState& s) {
    if ((style_of(wnd) & ES_AUTOHSCROLL) == 0) {
        s.scroll = 0;
        return;
    }
    const Measure m(wnd);
    const std::string t = shown(wnd, s);
    const int r = room(wnd);
    const int total = m.width(t, t.size());
    const int x = m.width(t, s.caret);
    if (total <= r) {
        s.scroll = 0;
        return;
    }
    // With 96 pixels of room, scroll 0 and the caret at 120, this asks for 120 - 96 + 24 = 48, so
    // that typing on does not scroll at every character.
    if (x - s.scroll > r)
        s.scroll = x - r + r / 4; // a quarter of the field ahead
    else if (x < s.scroll)
        s.scroll = std::max(0, x - r / 4);
    // Keeps the view from running past the text. The extra pixel leaves a place for the caret bar:
    // text 120 wide in 96 pixels allows a scroll of 25, which puts a caret at the end on the last
    // column.
    s.scroll = std::clamp(s.scroll, 0, std::max(0, total - r + 1));
}

void paint(HWND wnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(wnd, &ps);
    if (dc == 0)
        return;
    const EditState* s = states().find(wnd);
    const RECT c = client_rect(wnd);
    fill(dc, c, COLOR_WINDOW);
    if (s != nullptr) {
        const Measure m(wnd);
        const std::string t = shown(wnd, *s);
        const int origin = text_origin(wnd, *s, m);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        const int top = std::max(0, (c.bottom - c.top - tm.tmHeight) / 2);
        SetBkMode(dc, TRANSPARENT);
        use_text_colour(dc, wnd);
        TextOut(dc, origin, top, t.c_str(), static_cast<int>(t.size()));
        const bool focused = has_focus(wnd);
        const bool show_sel = focused || (style_of(wnd) & ES_NOHIDESEL) != 0;
        if (show_sel && sel_lo(*s) != sel_hi(*s)) {
            // Parts of the selection may be scrolled out of view, so its ends are held to the
            // margins. When all of it is outside, x1 is not above x0 and nothing is inverted.
            const int x0 = std::max<int>(kMargin, origin + m.width(t, sel_lo(*s)));
            const int x1 = std::min<int>(c.right - kMargin, origin + m.width(t, sel_hi(*s)));
            const RECT sel{static_cast<int16_t>(x0), static_cast<int16_t>(top),
                           static_cast<int16_t>(x1), static_cast<int16_t>(top + tm.tmHeight)};
            if (x1 > x0)
                InvertRect(dc, &sel);
        } else if (focused) {
            // The caret is a bar one pixel wide painted with the text, so moving it takes a
            // repaint. It is shown when the field has the focus and nothing is selected.
            const int x = origin + m.width(t, s->caret);
            const RECT bar{static_cast<int16_t>(x), static_cast<int16_t>(top),
                           static_cast<int16_t>(x + 1), static_cast<int16_t>(top + tm.tmHeight)};
            InvertRect(dc, &bar);
        }
    }
    EndPaint(wnd, &ps);
}

void redraw(HWND wnd) {
    repaint_now(wnd);
}

void changed(HWND wnd, EditState& s) {
    s.modified = true;
    keep_caret_visible(wnd, s);
    // EN_UPDATE goes out before the new text is painted and EN_CHANGE after. The parent may
    // destroy the control in either, hence the lookup between them and no use of s after the
    // second.
    notify(wnd, EN_UPDATE);
    if (states().find(wnd) == nullptr)
        return;
    redraw(wnd);
    notify(wnd, EN_CHANGE);
}

// Whether the text with n more characters still fits the field (only a
// field without ES_AUTOHSCROLL stops at its edge).
bool fits(HWND wnd, const EditState& s, const std::string& next) {
    if ((style_of(wnd) & ES_AUTOHSCROLL) != 0)
        return true;
    const Measure m(wnd);
    // A copy of the state with the new text lets shown apply the password stars, so the width is
    // that of what would be drawn.
    EditState probe = s;
    probe.text = next;
    const std::string t = shown(wnd, probe);
    return m.width(t, t.size()) <= room(wnd);
}

std::string cased(HWND wnd, std::string in) {
    const DWORD style = style_of(wnd);
    for (char& ch : in) {
        if ((style & ES_UPPERCASE) != 0)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        else if ((style & ES_LOWERCASE) != 0)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return in;
}

// Replaces the selection with the text, as much of it as the limit (and,
// without ES_AUTOHSCROLL, the field's width) allows. Returns false when
// any of it had to be refused.
bool replace_selection(HWND wnd, EditState& s, std::string in) {
    in = cased(wnd, std::move(in));
    const size_t lo = sel_lo(s), hi = sel_hi(s);
    // The characters that stay. With a limit of 10, text of 9 and 2 selected, 7 stay, so an
    // insertion of 5 is cut to 3 and the result is false.
    const size_t kept = s.text.size() - (hi - lo);
    bool all = true;
    if (kept + in.size() > s.limit) {
        in.resize(s.limit > kept ? s.limit - kept : 0);
        all = false;
    }
    // Drops characters from the end until the rest fits the field's width; an empty string means
    // there was room for none.
    while (!in.empty()) {
        const std::string next = s.text.substr(0, lo) + in + s.text.substr(hi);
        if (fits(wnd, s, next))
            break;
        in.pop_back();
        all = false;
    }
    // With nothing to insert and nothing selected the text stays as it is. A selection is still
    // removed even if all of the new text was refused.
    if (in.empty() && lo == hi)
        return all;
    s.text = s.text.substr(0, lo) + in + s.text.substr(hi);
    s.caret = s.anchor = lo + in.size();
    return all;
}

void refuse(HWND wnd) {
    MessageBeep(0);
    notify(wnd, EN_MAXTEXT);
}

void type_char(HWND wnd, EditState& s, char ch) {
    if (!replace_selection(wnd, s, std::string(1, ch))) {
        refuse(wnd);
        // The parent may have destroyed the control while handling EN_MAXTEXT, and s would then
        // refer to a dropped state.
        if (states().find(wnd) == nullptr)
            return;
    }
    changed(wnd, s);
}

void backspace(HWND wnd, EditState& s) {
    if (sel_lo(s) == sel_hi(s)) {
        if (s.caret == 0)
            return;
        // Selects the character before the caret and lets replace_selection delete it: a caret at
        // 3 removes character 2 and ends at 2. At the start of the text nothing happens and
        // nothing is sent.
        s.anchor = s.caret - 1;
    }
    replace_selection(wnd, s, {});
    changed(wnd, s);
}

void delete_forward(HWND wnd, EditState& s) {
    if (sel_lo(s) == sel_hi(s)) {
        if (s.caret >= s.text.size())
            return;
        // Works like backspace but selects forward: a caret at 3 removes character 3 and stays at
        // 3.
        s.anchor = s.caret + 1;
    }
    replace_selection(wnd, s, {});
    changed(wnd, s);
}

void move_caret(HWND wnd, EditState& s, size_t to, bool extend) {
    // The clamp lets the right arrow pass caret + 1 even at the end of the text.
    s.caret = std::min(to, s.text.size());
    // Leaving the anchor where it is makes or extends a selection; moving it along clears one.
    if (!extend)
        s.anchor = s.caret;
    keep_caret_visible(wnd, s);
    redraw(wnd);
}

bool on_key(HWND wnd, EditState& s, WPARAM vk) {
    // The high bit of GetKeyState says that the key is down.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (vk) {
    case VK_LEFT:
        // Without Shift an arrow first collapses a selection to its edge: with characters 2 to 4
        // selected, Left goes to 2 and Right to 5.
        if (!shift && sel_lo(s) != sel_hi(s))
            move_caret(wnd, s, sel_lo(s), false);
        else
            move_caret(wnd, s, s.caret > 0 ? s.caret - 1 : 0, shift);
        return true;
    case VK_RIGHT:
        if (!shift && sel_lo(s) != sel_hi(s))
            move_caret(wnd, s, sel_hi(s), false);
        else
            move_caret(wnd, s, s.caret + 1, shift);
        return true;
    case VK_HOME:
        move_caret(wnd, s, 0, shift);
        return true;
    case VK_END:
        move_caret(wnd, s, s.text.size(), shift);
        return true;
    case VK_DELETE:
        delete_forward(wnd, s);
        return true;
    default:
        return false;
    }
}

void set_text(HWND wnd, EditState& s, const char* text) {
    s.text = text != nullptr ? cased(wnd, text) : std::string();
    s.caret = s.anchor = 0;
    s.scroll = 0;
    s.modified = false;
    // The state is complete before this goes out, because the parent may read the text in its
    // handler.
    notify(wnd, EN_UPDATE);
    if (states().find(wnd) == nullptr)
        return;
    redraw(wnd);
    notify(wnd, EN_CHANGE);
}

void set_sel(HWND wnd, EditState& s, LPARAM lparam) {
    // The low word is the start and the high word the end. In a text of 10, a start of 0 and an
    // end of 32767 select everything and put the caret at 10; smaller values past the end are cut
    // to 10.
    size_t lo = LOWORD(lparam), hi = HIWORD(lparam);
    if (hi >= kSelectAllEnd)
        hi = s.text.size();
    lo = std::min(lo, s.text.size());
    hi = std::min(hi, s.text.size());
    s.anchor = lo;
    s.caret = hi;
    keep_caret_visible(wnd, s);
    redraw(wnd);
}

LRESULT get_text(const EditState& s, WPARAM size, LPARAM lparam) {
    char* buf = reinterpret_cast<char*>(lparam);
    // A size of 0 must be turned away before size - 1 is computed below, as it would wrap round.
    if (buf == nullptr || size == 0)
        return 0;
    // The size includes the terminating zero: a buffer of 5 gets 4 characters and the zero, and 4
    // is returned.
    const size_t n = std::min<size_t>(s.text.size(), size - 1u);
    s.text.copy(buf, n);
    buf[n] = '\0';
    return static_cast<LRESULT>(n);
}

} // namespace

LRESULT edit_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
        EditState& s = states().make(wnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        // The first text is stored directly, so creating the control sends no EN_UPDATE or
        // EN_CHANGE.
        if (cs != nullptr && cs->lpszName != nullptr)
            s.text = cs->lpszName;
        return DefWindowProc(wnd, msg, wparam, lparam);
    }
    EditState* s = states().find(wnd);
    if (s == nullptr)
        return DefWindowProc(wnd, msg, wparam, lparam);
    switch (msg) {
    case WM_NCDESTROY:
        states().drop(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    case WM_ERASEBKGND:
        // Painting fills the whole client area itself, so erasing it beforehand would just
        // flicker.
        return 1;
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog to leave characters and arrow keys to this control instead of using them
        // to move between controls.
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETCURSOR:
        if (static_cast<HWND>(wparam) == wnd && static_cast<int16_t>(LOWORD(lparam)) == HTCLIENT) {
            SetCursor(LoadCursor(0, IDC_IBEAM));
            return TRUE;
        }
        break;
    case WM_SETTEXT:
        set_text(wnd, *s, reinterpret_cast<const char*>(lparam));
        return TRUE;
    case WM_GETTEXT:
        return get_text(*s, wparam, lparam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s->text.size());
    case WM_ENABLE:
        redraw(wnd);
        return 0;
    case WM_SETFOCUS:
        redraw(wnd);
        notify(wnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // A drag cannot go on without the focus, and the capture must not stay behind with this
        // window.
        if (s->dragging) {
            s->dragging = false;
            if (GetCapture() == wnd)
                ReleaseCapture();
        }
        redraw(wnd);
        notify(wnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!has_focus(wnd))
            SetFocus(wnd);
        // Focus handlers may have destroyed the control, so the state is looked up again before
        // use.
        if ((s = states().find(wnd)) == nullptr)
            return 0;
        const bool shift = (wparam & MK_SHIFT) != 0;
        move_caret(wnd, *s, index_at(wnd, *s, MAKEPOINT(lparam).x), shift);
        s->dragging = true;
        // The capture keeps moves coming when the pointer leaves the field, where index_at then
        // gives the start or the end of the text.
        SetCapture(wnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        // Extending leaves the anchor where the button went down, so the selection follows the
        // mouse in both directions.
        if (s->dragging)
            move_caret(wnd, *s, index_at(wnd, *s, MAKEPOINT(lparam).x), true);
        return 0;
    case WM_LBUTTONUP:
        if (s->dragging) {
            s->dragging = false;
            if (GetCapture() == wnd)
                ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        if (on_key(wnd, *s, wparam))
            return 0;
        break;
    case WM_CHAR:
        if (wparam == '\b') {
            backspace(wnd, *s);
            return 0;
        }
        // Control characters and 0x7F are not text and go on to default handling.
        if (wparam >= 0x20 && wparam <= 0xFF && wparam != 0x7F) {
            type_char(wnd, *s, static_cast<char>(wparam));
            return 0;
        }
        break;
    case EM_GETSEL:
        return MAKELONG(sel_lo(*s), sel_hi(*s));
    case EM_SETSEL:
        set_sel(wnd, *s, lparam);
        return 0;
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lparam);
        if (!replace_selection(wnd, *s, text != nullptr ? text : "")) {
            refuse(wnd);
            if ((s = states().find(wnd)) == nullptr)
                return 0;
        }
        changed(wnd, *s);
        return 0;
    }
    case EM_LIMITTEXT:
        // Zero restores the built-in maximum. Text already longer than the new limit is not cut;
        // the limit acts on later insertions.
        s->limit = wparam == 0 ? kNoLimit : wparam;
        return 0;
    case EM_GETMODIFY:
        return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s->modified = wparam != 0;
        return 0;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wparam, lparam);
}

} // namespace pix::ctl
