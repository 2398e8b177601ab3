// The "BUTTON" class: push and default push buttons, check boxes, radio
// buttons, group boxes and user buttons. A press shows while the mouse is
// down inside; the click happens when the button is released inside (or
// when Space is let go while the button has the focus).
#include <algorithm>

#include "pixplat/dialog.h"
#include "pixplat/user.h"
#include "user/ctl_classes.h"
#include "user/ctl_common.h"

namespace pix::ctl {

namespace {

// Both label_rect and box_rect measure from this size, so the mark and its text move together when
// it changes.
constexpr int kBox = 12; // the check box's square and the radio button's circle

// The shown state is kept apart from the input that caused it: pressed is what gets painted, while
// mouse_down and space_down record how a press began. Dragging out of the button clears pressed
// but leaves mouse_down set, so dragging back in shows the press again.
struct ButtonState {
    int check = 0;        // 0 unchecked, 1 checked, 2 indeterminate
    bool pressed = false; // shown pressed
    bool mouse_down = false;
    // Set by Space going down, so that a key-up counts as a click just when its key-down came here
    // too.
    bool space_down = false;
};

// Pointers into the map survive the adding of other windows, but not the drop of their own entry.
// Code that sends messages must look its state up again before using it.
StateMap<ButtonState>& states() {
    static StateMap<ButtonState> m;
    return m;
}

// The type is one number in the masked bits, not a set of flags, so it has to be compared whole.
int kind_of(DWORD style) {
    return static_cast<int>(style & BS_TYPEMASK);
}

bool is_check_kind(int kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

bool is_radio_kind(int kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool is_push_kind(int kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON;
}

// The text's rectangle beside the box of a check box or radio button.
RECT label_rect(const RECT& c, DWORD style) {
    RECT r = c;
    // The 4 is the space between box and text. In a client area 0 to 100 the text gets 16 to 100,
    // or 0 to 84 with BS_LEFTTEXT. The min and max make the rectangle empty, not inverted, when
    // the control is narrower than the box and its space.
    if ((style & BS_LEFTTEXT) != 0)
        r.right = static_cast<int16_t>(std::max<int>(r.left, r.right - kBox - 4));
    else
        r.left = static_cast<int16_t>(std::min<int>(r.right, r.left + kBox + 4));
    return r;
}

RECT box_rect(const RECT& c, DWORD style) {
    // Centres the box vertically: in a client area 20 high, top is (0 + 20 - 12) / 2 = 4 and the
    // box covers rows 4 to 15.
    const int top = (c.top + c.bottom - kBox) / 2;
    const int left = (style & BS_LEFTTEXT) != 0 ? c.right - kBox : c.left;
    return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top),
                static_cast<int16_t>(left + kBox), static_cast<int16_t>(top + kBox)};
}

// The text drawn in r with DrawText's format; returns where it went (for
// the focus rectangle).
RECT draw_label(HDC dc, HWND wnd, const RECT& r, UINT format) {
    const std::string text = text_of(wnd);
    SetBkMode(dc, TRANSPARENT);
    RECT box = r;
    // An empty rectangle makes focus_rect draw nothing, so a button without text shows no focus
    // mark.
    if (text.empty())
        return RECT{};
    const DWORD ext = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
    RECT out = r;
    DrawText(dc, text.c_str(), -1, &box, format | DT_SINGLELINE | DT_VCENTER);
    // Text larger than r is clipped when drawn, so the reported size is held to r as well.
    const int w = std::min<int>(LOWORD(ext), r.right - r.left);
    const int h = std::min<int>(HIWORD(ext), r.bottom - r.top);
    const int top = (r.top + r.bottom - h) / 2;
    int left = r.left;
    if ((format & DT_CENTER) != 0)
        left = (r.left + r.right - w) / 2;
    else if ((format & DT_RIGHT) != 0)
        left = r.right - w;
    // One pixel is added at each side to keep the focus dots off the letters. Text 40 wide centred
    // in 0 to 100 starts at 30 and gives 29 to 71.
    out = RECT{static_cast<int16_t>(left - 1), static_cast<int16_t>(top),
               static_cast<int16_t>(left + w + 1), static_cast<int16_t>(top + h)};
    return out;
}

void paint_push(HDC dc, HWND wnd, const ButtonState& s, const RECT& c, DWORD style) {
    const bool def = kind_of(style) == BS_DEFPUSHBUTTON;
    fill(dc, c, COLOR_WINDOW);
    // Rounded look: the corners stay the parent's.
    frame(dc, c, COLOR_WINDOWFRAME);
    if (def)
        frame(dc, inset(c, 1), COLOR_WINDOWFRAME);
    // The face begins inside the border, which is one pixel thick, or two for the default button,
    // so inverting it leaves the border as it was.
    const RECT face = inset(c, def ? 2 : 1);
    use_text_colour(dc, wnd);
    const RECT where = draw_label(dc, wnd, face, DT_CENTER);
    // The inversion comes after the label so that the text is reversed with its background.
    if (s.pressed)
        InvertRect(dc, &face);
    if (has_focus(wnd))
        focus_rect(dc, where);
}

void paint_check(HDC dc, HWND wnd, const ButtonState& s, const RECT& c, DWORD style) {
    const int kind = kind_of(style);
    fill(dc, c, COLOR_WINDOW);
    const RECT box = box_rect(c, style);
    if (is_radio_kind(kind)) {
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        // A circle drawn from spans.
        const int r = kBox / 2;
        const int cx = box.left + r, cy = box.top + r;
        // Each row is tested at the pixel centres, hence the 0.5. With r = 6 the top row has fy =
        // -5.5, half stops at 2 and four pixels are spanned; the row dy = 0 reaches half = 6, the
        // full twelve.
        for (int dy = -r; dy < r; ++dy) {
            const double fy = dy + 0.5;
            int half = 0;
            while ((half + 0.5) * (half + 0.5) + fy * fy <= r * r)
                ++half;
            const int inner2 = (r - 1) * (r - 1);
            for (int dx = -half; dx < half; ++dx) {
                const double fx = dx + 0.5;
                // Pixels beyond radius 5 form the ring and those within radius 3 the dot. In the
                // row dy = 0 the ring takes the outermost pixel at each end and the dot the middle
                // six.
                const bool edge = fx * fx + fy * fy > inner2;
                const bool dot = s.check != 0 && fx * fx + fy * fy <= (r - 3) * (r - 3);
                if (edge || dot)
                    SetPixel(dc, cx + dx, cy + dy, GetSysColor(COLOR_WINDOWFRAME));
            }
        }
        if (s.pressed) {
            const RECT in = inset(box, 1);
            frame(dc, in, COLOR_WINDOWFRAME);
        }
    } else {
        frame(dc, box, COLOR_WINDOWFRAME);
        if (s.pressed)
            frame(dc, inset(box, 1), COLOR_WINDOWFRAME);
        if (s.check == 1) {
            // LineTo leaves out its end point, so both lines aim one pixel past the box. For a box
            // 0 to 12 the first ends on (11, 11) and the second on (0, 11).
            SelectObject(dc, GetStockObject(BLACK_PEN));
            MoveTo(dc, box.left, box.top);
            LineTo(dc, box.right, box.bottom);
            MoveTo(dc, box.right - 1, box.top);
            LineTo(dc, box.left - 1, box.bottom);
        } else if (s.check == 2) {
            const RECT in = inset(box, 2);
            fill(dc, in, COLOR_WINDOWFRAME);
        }
    }
    use_text_colour(dc, wnd);
    const RECT label = label_rect(c, style);
    const RECT where = draw_label(dc, wnd, label, DT_LEFT);
    if (has_focus(wnd))
        focus_rect(dc, where);
}

void paint_group(HDC dc, HWND wnd, const RECT& c) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The frame's top edge runs through the middle of the caption: with text 16 high it lies 8
    // pixels below the top of the control.
    const int mid = tm.tmHeight / 2;
    const RECT line{c.left, static_cast<int16_t>(c.top + mid), c.right, c.bottom};
    frame(dc, line, COLOR_WINDOWFRAME);
    const std::string text = text_of(wnd);
    if (text.empty())
        return;
    RECT t{static_cast<int16_t>(c.left + 8), c.top, static_cast<int16_t>(c.right - 8),
           static_cast<int16_t>(c.top + tm.tmHeight)};
    const DWORD ext = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
    // The gap must be filled after the frame and before the text, as it wipes out the piece of
    // line behind the caption. For text 40 wide in a control starting at 0 it covers 6 to 52.
    RECT gap = t;
    gap.right = static_cast<int16_t>(std::min<int>(t.right, t.left + LOWORD(ext) + 4));
    gap.left = static_cast<int16_t>(t.left - 2);
    fill(dc, gap, COLOR_WINDOW);
    SetBkMode(dc, TRANSPARENT);
    use_text_colour(dc, wnd);
    DrawText(dc, text.c_str(), -1, &t, DT_LEFT | DT_SINGLELINE);
}

void paint(HWND wnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(wnd, &ps);
    if (dc == 0)
        return;
    const ButtonState* s = states().find(wnd);
    const DWORD style = style_of(wnd);
    const RECT c = client_rect(wnd);
    const int kind = kind_of(style);
    // Without a state nothing is drawn, but EndPaint must still close what BeginPaint opened.
    if (s != nullptr) {
        if (kind == BS_GROUPBOX)
            paint_group(dc, wnd, c);
        else if (is_push_kind(kind))
            paint_push(dc, wnd, *s, c, style);
        else
            paint_check(dc, wnd, *s, c, style);
    }
    EndPaint(wnd, &ps);
}

void set_pressed(HWND wnd, ButtonState& s, bool pressed) {
    // WM_MOUSEMOVE calls this for each move during a press, so an unchanged state must not cause a
    // repaint.
    if (s.pressed == pressed)
        return;
    s.pressed = pressed;
    repaint_now(wnd);
}

// Changes and paints the mark without telling the parent; BN_CLICKED comes from click. A program
// can therefore set a check from its own notification handler without starting another.
void set_check(HWND wnd, int check) {
    ButtonState* s = states().find(wnd);
    if (s == nullptr || s->check == check)
        return;
    s->check = check;
    repaint_now(wnd);
}

// The siblings of an auto radio button that form its group: from the
// WS_GROUP item at or before it up to the item before the next WS_GROUP.
void check_in_group(HWND wnd) {
    // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, clears A
    // and B and stops at D. If no sibling before it has WS_GROUP, the walk ends at the first one.
    HWND first = wnd;
    while ((style_of(first) & WS_GROUP) == 0) {
        const HWND prev = GetWindow(first, GW_HWNDPREV);
        if (prev == 0)
            break;
        first = prev;
    }
    for (HWND h = first; h != 0; h = GetWindow(h, GW_HWNDNEXT)) {
        // The first item usually has WS_GROUP itself, so it is exempt; otherwise the loop would
        // end before it began.
        if (h != first && (style_of(h) & WS_GROUP) != 0)
            break;
        if (h == wnd)
            continue;
        // The control is asked what it is, so other kinds of control standing in the group are
        // left alone.
        if (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(h, BM_SETCHECK, 0, 0);
    }
    // Checked last, so two buttons of the group are not shown checked together on the way.
    SendMessage(wnd, BM_SETCHECK, 1, 0);
}

// The button was clicked: automatic kinds change their check first.
void click(HWND wnd) {
    ButtonState* s = states().find(wnd);
    if (s == nullptr)
        return;
    switch (kind_of(style_of(wnd))) {
    case BS_AUTOCHECKBOX:
        set_check(wnd, s->check != 0 ? 0 : 1);
        break;
    case BS_AUTO3STATE:
        // Steps through unchecked, checked and indeterminate: 0, 1, 2, then 0 again.
        set_check(wnd, (s->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        check_in_group(wnd);
        break;
    default:
        break;
    }
    // The parent already finds the new check when it asks with BM_GETCHECK. It may also destroy
    // the button here, so the state must not be used after this call.
    notify(wnd, BN_CLICKED);
}

bool inside(HWND wnd, LPARAM lparam) {
    const POINT p = MAKEPOINT(lparam);
    const RECT c = client_rect(wnd);
    // The right and bottom edges are outside: in a client area 50 wide, x = 49 counts and x = 50
    // does not. Points beyond the edges do arrive while the mouse is captured.
    return p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom;
}

// check_in_group depends on DLGC_RADIOBUTTON from here to find the buttons it must clear.
LRESULT dlgcode(DWORD style) {
    switch (kind_of(style)) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

void press_start(HWND wnd, ButtonState& s) {
    if (!has_focus(wnd))
        SetFocus(wnd);
    // SetFocus runs focus handlers in other windows, and one of them may destroy this button. The
    // passed reference could then be dead, so the state is fetched anew.
    ButtonState* again = states().find(wnd);
    if (again == nullptr)
        return;
    again->mouse_down = true;
    // With the capture, moves and the release outside the button still come here, which the
    // drag-out and the end of the press need.
    SetCapture(wnd);
    set_pressed(wnd, *again, true);
    (void)s;
}

} // namespace

LRESULT button_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
        states().make(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    }
    ButtonState* s = states().find(wnd);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no state and get default
    // handling.
    if (s == nullptr)
        return DefWindowProc(wnd, msg, wparam, lparam);
    const DWORD style = style_of(wnd);
    const int kind = kind_of(style);
    switch (msg) {
    case WM_NCDESTROY:
        states().drop(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    case WM_NCHITTEST:
        // The mouse passes through a group box, so the controls it surrounds can receive their
        // clicks.
        if (kind == BS_GROUPBOX)
            return HTTRANSPARENT;
        break;
    case WM_ERASEBKGND:
        // The other kinds fill their whole client area in paint, so erasing first would just
        // flicker. A group box fills no more than the gap behind its caption.
        return kind == BS_GROUPBOX ? DefWindowProc(wnd, msg, wparam, lparam) : 1;
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_GETDLGCODE:
        return dlgcode(style);
    case WM_SETTEXT: {
        // The new text has to be stored before the repaint, because painting reads it back from
        // the window.
        const LRESULT r = DefWindowProc(wnd, msg, wparam, lparam);
        repaint_now(wnd);
        return r;
    }
    case WM_ENABLE:
        repaint_now(wnd);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (msg == WM_KILLFOCUS) {
            // Losing the focus cancels a press: with both flags cleared, a later button-up or
            // key-up does not click.
            s->space_down = false;
            if (s->mouse_down) {
                s->mouse_down = false;
                if (GetCapture() == wnd)
                    ReleaseCapture();
            }
            s->pressed = false;
        }
        repaint_now(wnd);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (kind == BS_GROUPBOX)
            return 0;
        // These kinds report the double click and start no press, so the button-up that follows
        // finds mouse_down false and sends no second BN_CLICKED. For the rest it is an ordinary
        // press, and fast clicking counts each time.
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON || kind == BS_USERBUTTON) {
            notify(wnd, BN_DOUBLECLICKED);
            return 0;
        }
        press_start(wnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
        if (kind != BS_GROUPBOX)
            press_start(wnd, *s);
        return 0;
    case WM_MOUSEMOVE:
        if (s->mouse_down)
            set_pressed(wnd, *s, inside(wnd, lparam));
        return 0;
    case WM_LBUTTONUP: {
        if (!s->mouse_down)
            return 0;
        // The press is fully undone, with the button drawn up and the capture released, before
        // click runs. The parent's handler may open a dialog that needs the mouse.
        s->mouse_down = false;
        const bool in = inside(wnd, lparam);
        set_pressed(wnd, *s, false);
        if (GetCapture() == wnd)
            ReleaseCapture();
        if (in)
            click(wnd);
        return 0;
    }
    case WM_KEYDOWN:
        if (wparam == VK_SPACE && kind != BS_GROUPBOX) {
            s->space_down = true;
            // Key repeat while Space is held comes through here again and changes nothing.
            set_pressed(wnd, *s, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wparam == VK_SPACE && s->space_down) {
            s->space_down = false;
            set_pressed(wnd, *s, false);
            click(wnd);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wparam == ' ')
            return 0;
        break;
    case BM_GETCHECK:
        return s->check;
    case BM_SETCHECK:
        if (is_check_kind(kind) || is_radio_kind(kind))
            set_check(wnd,
                      std::min<int>(wparam, kind == BS_3STATE || kind == BS_AUTO3STATE ? 2 : 1));
        return 0;
    case BM_GETSTATE:
        // Check, press and focus share one number: checked, pressed and focused gives 1 + 4 + 8 =
        // 13.
        return s->check | (s->pressed ? 4 : 0) | (has_focus(wnd) ? 8 : 0);
    case BM_SETSTATE:
        // Changes the look alone; without mouse_down or space_down no click can follow from it.
        set_pressed(wnd, *s, wparam != 0);
        return 0;
    case BM_SETSTYLE:
        // Just the type bits are replaced, so WS_GROUP and the other style bits survive a change
        // such as push button to default push button.
        SetWindowLong(wnd, GWL_STYLE,
                      static_cast<LONG>((style & ~BS_TYPEMASK) | (wparam & BS_TYPEMASK)));
        if (lparam != 0)
            repaint_now(wnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wparam, lparam);
}

} // namespace pix::ctl
