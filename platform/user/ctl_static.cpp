// The "STATIC" class: texts (left, centred, right, simple), icons, and
// filled or framed rectangles. A new text is painted and shown at once, so
// that a status line set during long work is seen while the work goes on.
#include "pixplat/dialog.h"
#include "user/ctl_classes.h"
#include "user/ctl_common.h"
#include "user/screen.h"

namespace pix::ctl {

namespace {

// Draws static controls according to the type in their style: text, an icon, or a filled or framed
// rectangle. Each window has a StaticState from WM_NCCREATE to WM_NCDESTROY that holds only its
// icon. For an icon control the window text is the icon's resource name, so load_icon runs at
// WM_CREATE and again after each WM_SETTEXT. Painting reads the style, the text and that handle
// afresh each time.
struct StaticState {
    HICON icon = 0;
};

StateMap<StaticState>& states() {
    static StateMap<StaticState> m;
    return m;
}

// Reads the name from the window text, so that text must already be stored. An empty name gives
// icon 0, for which paint draws only the background.
void load_icon(HWND wnd, StaticState& s) {
    const std::string name = text_of(wnd);
    s.icon = name.empty() ? 0
                          : LoadIcon(static_cast<HINSTANCE>(GetWindowWord(wnd, GWW_HINSTANCE)),
                                     name.c_str());
}

void paint_text(HDC dc, HWND wnd, const RECT& c, DWORD style) {
    // Filled before the test for empty text, so that clearing the text also wipes the old one.
    fill(dc, c, COLOR_WINDOW);
    const std::string text = text_of(wnd);
    if (text.empty())
        return;
    UINT format = 0;
    // The types are numbers within the mask, not separate bits, so they are compared as whole
    // values.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT;
        break;
    case SS_SIMPLE:
        format = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format = DT_LEFT | DT_WORDBREAK;
        break;
    }
    // Without this flag DrawText takes an ampersand as the mark for an underlined letter.
    if ((style & SS_NOPREFIX) != 0)
        format |= DT_NOPREFIX;
    // DrawText takes a rectangle it may write to, and c is const.
    RECT r = c;
    SetBkMode(dc, TRANSPARENT);
    use_text_colour(dc, wnd);
    DrawText(dc, text.c_str(), -1, &r, format);
}

void paint(HWND wnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(wnd, &ps);
    if (dc == 0)
        return;
    const DWORD style = style_of(wnd);
    const RECT c = client_rect(wnd);
    switch (style & SS_TYPEMASK) {
    case SS_ICON:
        fill(dc, c, COLOR_WINDOW);
        if (const StaticState* s = states().find(wnd); s != nullptr && s->icon != 0)
            DrawIcon(dc, 0, 0, s->icon);
        break;
    case SS_BLACKRECT:
        fill(dc, c, COLOR_WINDOWFRAME);
        break;
    case SS_GRAYRECT:
        fill(dc, c, COLOR_BACKGROUND);
        break;
    case SS_WHITERECT:
        fill(dc, c, COLOR_WINDOW);
        break;
    case SS_BLACKFRAME:
        fill(dc, c, COLOR_WINDOW);
        frame(dc, c, COLOR_WINDOWFRAME);
        break;
    case SS_GRAYFRAME:
        fill(dc, c, COLOR_WINDOW);
        frame(dc, c, COLOR_BACKGROUND);
        break;
    case SS_WHITEFRAME:
        frame(dc, c, COLOR_WINDOW);
        break;
    default:
        paint_text(dc, wnd, c, style);
        break;
    }
    EndPaint(wnd, &ps);
}

} // namespace

LRESULT static_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_NCCREATE:
        states().make(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    case WM_CREATE:
        // The state exists by now, since WM_NCCREATE comes before WM_CREATE.
        if ((style_of(wnd) & SS_TYPEMASK) == SS_ICON)
            if (StaticState* s = states().find(wnd))
                load_icon(wnd, *s);
        return 0;
    case WM_NCDESTROY:
        states().drop(wnd);
        return DefWindowProc(wnd, msg, wparam, lparam);
    case WM_NCHITTEST:
        // Lets mouse input pass through to the window underneath, such as the dialog.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        repaint_now(wnd);
        return 0;
    case WM_SETTEXT: {
        // The default handling stores the new text first; load_icon and the repaint both read it
        // back from the window.
        const LRESULT r = DefWindowProc(wnd, msg, wparam, lparam);
        if ((style_of(wnd) & SS_TYPEMASK) == SS_ICON)
            if (StaticState* s = states().find(wnd))
                load_icon(wnd, *s);
        repaint_now(wnd);
        // Must follow the repaint, or the old picture would be the one shown.
        screen::present_now();
        return r;
    }
    default:
        return DefWindowProc(wnd, msg, wparam, lparam);
    }
}

} // namespace pix::ctl
