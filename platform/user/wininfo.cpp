// What a window is and where: rectangles and coordinates, text, the window
// longs and words, the window procedure, parents, owners and siblings,
// FindWindow, EnableWindow.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "user/focus.h"
#include "user/mouse.h"
#include "user/repaint.h"
#include "user/window_class.h"
#include "user/window_tree.h"

namespace {

// Answers questions about single windows and makes small changes to them. A call turns its handle
// into a Wnd through tree() and works on the fields directly; where that lookup finds nothing, the
// result is zero, null or FALSE, or the caller's point stays as it was. Text is different: it
// travels as messages, so the window procedure decides the outcome. Disabling a window also
// reaches into the shared focus and mouse capture.
pix::WindowTree& tree() {
    return pix::WindowTree::instance();
}

// Narrows to 16 bits without clamping, so a coordinate past 32767 wraps: 40000 comes out as
// -25536.
RECT to_rect(const pix::IRect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// The sign is tested first because a negative index would turn into a huge size_t. With 6 extra
// bytes, a 4-byte value fits at index 2 (2 + 4 = 6) but not at 3.
bool extra_fits(const pix::Wnd* w, int index, int bytes) {
    return index >= 0 && static_cast<size_t>(index) + static_cast<size_t>(bytes) <= w->extra.size();
}

// Children are kept topmost first, so "next" means one step down the Z order and "previous" one
// step up. Past either end the answer is 0, as it is for the desktop, which has no parent.
HWND sibling(const pix::Wnd* w, UINT relation) {
    if (w->parent == nullptr)
        return 0;
    const auto& sib = w->parent->children;
    if (relation == GW_HWNDFIRST)
        return sib.front()->handle;
    if (relation == GW_HWNDLAST)
        return sib.back()->handle;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i] != w)
            continue;
        if (relation == GW_HWNDNEXT)
            return i + 1 < sib.size() ? sib[i + 1]->handle : 0;
        return i > 0 ? sib[i - 1]->handle : 0;
    }
    return 0;
}

} // namespace

void GetWindowRect(HWND wnd, RECT* rect) {
    const pix::Wnd* w = tree().find(wnd);
    if (rect != nullptr)
        *rect = w != nullptr ? to_rect(pix::screen_window_rect(w)) : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND wnd, RECT* rect) {
    const pix::Wnd* w = tree().find(wnd);
    if (rect == nullptr)
        return;
    *rect = RECT{0, 0, 0, 0};
    // The client area is measured from its own corner, so left and top stay 0 and the right and
    // bottom edges equal width and height.
    if (w != nullptr) {
        rect->right = static_cast<int16_t>(w->client.width());
        rect->bottom = static_cast<int16_t>(w->client.height());
    }
}

// With the client corner at (100, 50) on the screen, the client point (5, 7) becomes (105, 57);
// ScreenToClient undoes this.
void ClientToScreen(HWND wnd, POINT* point) {
    const pix::Wnd* w = tree().find(wnd);
    if (w == nullptr || point == nullptr)
        return;
    int x, y;
    pix::client_origin(w, x, y);
    point->x = static_cast<int16_t>(point->x + x);
    point->y = static_cast<int16_t>(point->y + y);
}

void ScreenToClient(HWND wnd, POINT* point) {
    const pix::Wnd* w = tree().find(wnd);
    if (w == nullptr || point == nullptr)
        return;
    int x, y;
    pix::client_origin(w, x, y);
    point->x = static_cast<int16_t>(point->x - x);
    point->y = static_cast<int16_t>(point->y - y);
}

void SetWindowText(HWND wnd, LPCSTR text) {
    SendMessage(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetWindowText(HWND wnd, LPSTR buf, int size) {
    if (buf == nullptr || size <= 0)
        return 0;
    // Terminated before the message goes out, so a procedure that writes nothing leaves an empty
    // string rather than old bytes.
    buf[0] = '\0';
    return static_cast<int>(
        SendMessage(wnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND wnd) {
    return static_cast<int>(SendMessage(wnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG GetWindowLong(HWND wnd, int index) {
    const pix::Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_WNDPROC:
        // Only the low half of a native address fits; GetWindowProc gives
        // the procedure itself.
        return static_cast<LONG>(reinterpret_cast<uintptr_t>(w->proc));
    case GWW_ID:
    case GWW_HWNDPARENT:
    case GWW_HINSTANCE:
        return GetWindowWord(wnd, index);
    default:
        break;
    }
    if (!extra_fits(w, index, 4))
        return 0;
    LONG v;
    // Copied bytewise because the caller may pass an index that is not aligned for a LONG.
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

// Apart from GWL_STYLE, an index is taken as an offset into the extra bytes. A return of 0 can
// mean either failure or an old value of 0.
LONG SetWindowLong(HWND wnd, int index, LONG value) {
    pix::Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return 0;
    if (index == GWL_STYLE) {
        const LONG old = static_cast<LONG>(w->style);
        // Stores the bits without redrawing or laying out anything; the next place() call compares
        // them with layout_style and recomputes the client area if the frame bits differ.
        w->style = static_cast<DWORD>(value);
        return old;
    }
    if (!extra_fits(w, index, 4))
        return 0;
    LONG old;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

WORD GetWindowWord(HWND wnd, int index) {
    const pix::Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWW_ID:
        return w->id;
    case GWW_HWNDPARENT:
        return GetParent(wnd);
    case GWW_HINSTANCE:
        return w->instance;
    default:
        break;
    }
    if (!extra_fits(w, index, 2))
        return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

WNDPROC GetWindowProc(HWND wnd) {
    const pix::Wnd* w = tree().find(wnd);
    return w != nullptr ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND wnd, WNDPROC proc) {
    pix::Wnd* w = tree().find(wnd);
    // A null procedure is refused, so this call cannot leave a window without one.
    if (w == nullptr || proc == nullptr)
        return nullptr;
    const WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

HWND GetParent(HWND wnd) {
    const pix::Wnd* w = tree().find(wnd);
    if (w == nullptr || w->parent == nullptr)
        return 0;
    // A top-level window's tree parent is the desktop, so its owner is reported instead, and that
    // is 0 when it has none.
    return pix::is_top_level(w) ? w->owner : w->parent->handle;
}

HWND SetParent(HWND child, HWND parent) {
    pix::Wnd* w = tree().find(child);
    pix::Wnd* p = parent != 0 ? tree().find(parent) : tree().desktop();
    // Refusing w itself and its descendants as the new parent keeps the tree free of cycles.
    if (w == nullptr || p == nullptr || pix::is_top_level(w) || p == w || pix::is_descendant(w, p))
        return 0;
    const HWND old = w->parent->handle;
    pix::Exposure exposure;
    auto& sib = w->parent->children;
    // Drops just the link; the tree still owns the window. The rectangle is not converted, so w
    // keeps the same coordinates relative to its new parent, and it goes in at the bottom of the Z
    // order.
    sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    w->parent = p;
    p->children.push_back(w);
    exposure.expose();
    return old;
}

int GetDlgCtrlID(HWND wnd) {
    const pix::Wnd* w = tree().find(wnd);
    return w != nullptr && !pix::is_top_level(w) ? w->id : 0;
}

HWND GetDlgItem(HWND parent, int id) {
    const pix::Wnd* p = tree().find(parent);
    if (p == nullptr)
        return 0;
    // Looks at direct children, topmost first, so among duplicate ids the topmost wins. Ids are
    // compared as 16 bits: 65537 finds a child with id 1.
    for (const pix::Wnd* c : p->children)
        if (c->id == static_cast<WORD>(id))
            return c->handle;
    return 0;
}

HWND GetWindow(HWND wnd, UINT relation) {
    const pix::Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return 0;
    switch (relation) {
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
        return sibling(w, relation);
    case GW_OWNER:
        return pix::is_top_level(w) ? w->owner : 0;
    case GW_CHILD:
        return w->children.empty() ? 0 : w->children.front()->handle;
    default:
        return 0;
    }
}

HWND GetDesktopWindow(void) {
    return tree().desktop()->handle;
}

// Returns the topmost match. A null argument matches any window; the class name is compared
// without regard to case, the title exactly.
HWND FindWindow(LPCSTR class_name, LPCSTR title) {
    for (HWND h : tree().top_levels()) {
        const pix::Wnd* w = tree().find(h);
        if (w == nullptr)
            continue;
        if (class_name != nullptr && strcasecmp(w->cls->name.c_str(), class_name) != 0)
            continue;
        if (title != nullptr && w->text != title)
            continue;
        return h;
    }
    return 0;
}

BOOL EnableWindow(HWND wnd, BOOL enable) {
    pix::Wnd* w = tree().find(wnd);
    if (w == nullptr)
        return FALSE;
    const bool was_disabled = (w->style & WS_DISABLED) != 0;
    // Already in the requested state: nothing changes and no WM_ENABLE is sent. For an enabled
    // window and enable TRUE, both sides are false.
    if (was_disabled == (enable == FALSE))
        return was_disabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window keeps neither the keyboard nor the mouse.
        pix::Wnd* f = tree().find(pix::Focus::instance().focus());
        if (f != nullptr && (f == w || pix::is_descendant(w, f)))
            pix::Focus::instance().set_focus(0);
        pix::Wnd* c = tree().find(pix::Mouse::instance().capture());
        if (c != nullptr && (c == w || pix::is_descendant(w, c)))
            pix::Mouse::instance().release_capture();
    }
    // Sent after the state has changed, so the handler sees the new style. The return value comes
    // from the saved local because the handler may destroy the window.
    SendMessage(wnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND wnd) {
    const pix::Wnd* w = tree().find(wnd);
    // Looks at the window's own bit alone; a disabled parent does not count here, unlike in
    // takes_input().
    return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND wnd) {
    const pix::Wnd* p = tree().find(parent);
    const pix::Wnd* w = tree().find(wnd);
    if (p == nullptr || w == nullptr)
        return FALSE;
    // Climbs from wnd towards the root. If A holds B and B holds C, IsChild(A, C) passes C, whose
    // parent is B, and succeeds at B. Stopping at a top-level window means the desktop never
    // counts as a parent.
    for (; w != nullptr && !pix::is_top_level(w) && w->parent != nullptr; w = w->parent)
        if (w->parent == p)
            return TRUE;
    return FALSE;
}
