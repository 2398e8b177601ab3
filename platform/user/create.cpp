// CreateWindow, DestroyWindow and IsWindow.
//
// Creation sends WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE (-1 from it
// destroys the window again and CreateWindow returns 0), then WM_SIZE and
// WM_MOVE; a window created minimised or maximised gets there next, and one
// created visible is then shown (and, at the top level, activated).
// Destruction hides the window, moves focus, activation and capture away,
// destroys the windows it owns, and sends WM_DESTROY to the window before
// its children and WM_NCDESTROY to each after its children are gone.
#include <algorithm>
#include <vector>

#include "user/focus.h"
#include "user/frame.h"
#include "user/input_router.h"
#include "user/menu_hooks.h"
#include "user/mouse.h"
#include "user/posted_queue.h"
#include "user/repaint.h"
#include "user/screen.h"
#include "user/timers.h"
#include "user/window_class.h"
#include "user/window_events.h"
#include "user/window_tree.h"
#include "user/winpos.h"

namespace pix {

namespace {

WindowTree& tree() {
    return WindowTree::instance();
}

// A default place for an overlapped window: cascaded from the top-left
// corner, three quarters of the screen.
void default_place(int& x, int& y, int& width, int& height, bool overlapped) {
    const int count = static_cast<int>(tree().desktop()->children.size());
    if (x == CW_USEDEFAULT) {
        const int step = overlapped ? 20 * (count % 8) : 0;
        x = step;
        y = step;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? screen::width() * 3 / 4 : 0;
        height = overlapped ? screen::height() * 3 / 4 : 0;
    }
}

// Destroys the window's children, also those that its procedure makes
// while it is being destroyed (within reason).
void destroy_tree(HWND h);
void destroy_children(HWND h) {
    for (int rounds = 0; rounds < 4096; ++rounds) {
        Wnd* w = tree().find(h);
        if (w == nullptr || w->children.empty())
            return;
        destroy_tree(w->children.front()->handle);
    }
}

// WM_DESTROY to the window, the same for its children, WM_NCDESTROY, and
// the window is freed.
void destroy_tree(HWND h) {
    if (Wnd* w = tree().find(h))
        w->destroying = true;
    SendMessage(h, WM_DESTROY, 0, 0);
    destroy_children(h);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    destroy_children(h);
    Wnd* w = tree().find(h);
    if (w == nullptr)
        return;
    if (w->menu != 0 && menu_hooks().destroy_menu != nullptr)
        menu_hooks().destroy_menu(w->menu);
    Timers::instance().kill_window(h);
    PostedQueue::instance().drop_window(h);
    InputRouter::instance().drop_window(h);
    Focus::instance().forget(h);
    Mouse::instance().forget(h);
    tree().remove(w);
}

void mark_destroying(Wnd* w) {
    w->destroying = true;
    for (Wnd* c : w->children)
        mark_destroying(c);
}

void note_destroyed(Wnd* w) {
    if (w->ever_shown)
        window_event(w, "destroyed");
    for (Wnd* c : w->children)
        note_destroyed(c);
}

} // namespace

} // namespace pix

using pix::Wnd;

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HANDLE menu_or_id, HINSTANCE instance, void* param) {
    pix::WindowClass* cls = pix::ClassRegistry::instance().find(class_name);
    if (cls == nullptr)
        return 0;
    pix::WindowTree& tree = pix::tree();
    Wnd* desktop = tree.desktop();
    Wnd* parent_w = desktop;
    HWND owner = 0;
    const bool child = (style & WS_CHILD) != 0;
    if (child) {
        parent_w = tree.find(parent);
        if (parent_w == nullptr || parent_w->destroying)
            return 0;
    } else if (parent != 0) {
        // The owner of a top-level window is always a top-level window.
        Wnd* o = pix::top_level_of(tree.find(parent));
        if (o == nullptr)
            return 0;
        owner = o->handle;
    }
    pix::default_place(x, y, width, height, !child && (style & WS_POPUP) == 0);

    Wnd* w = tree.make(cls, parent_w);
    if (w == nullptr)
        return 0;
    const HWND h = w->handle;
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->instance = instance;
    w->owner = owner;
    if (child) {
        w->id = menu_or_id;
    } else {
        w->menu = menu_or_id;
        if (w->menu == 0 && cls->has_menu_name) {
            const pix::MenuHooks& hooks = pix::menu_hooks();
            if (hooks.load_menu != nullptr)
                w->menu = hooks.load_menu(cls->instance, cls->menu_name.c_str());
            // Without the menu module the bar's room is kept all the same.
            w->class_menu = w->menu == 0;
        }
    }
    w->rect = pix::IRect{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->client = w->rect;
    w->normal = w->rect;

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu_or_id;
    cs.hwndParent = parent;
    cs.cx = static_cast<int16_t>(width);
    cs.cy = static_cast<int16_t>(height);
    cs.x = static_cast<int16_t>(x);
    cs.y = static_cast<int16_t>(y);
    cs.style = style;
    cs.lpszName = title;
    cs.lpszClass = class_name;

    if (SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
        DestroyWindow(h);
        return 0;
    }
    if ((w = tree.find(h)) == nullptr)
        return 0;
    RECT rc{static_cast<int16_t>(w->rect.left), static_cast<int16_t>(w->rect.top),
            static_cast<int16_t>(w->rect.right), static_cast<int16_t>(w->rect.bottom)};
    SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    if ((w = tree.find(h)) == nullptr)
        return 0;
    w->client =
        pix::IRect{rc.left, rc.top, std::max(rc.left, rc.right), std::max(rc.top, rc.bottom)};
    w->layout_style = w->style & pix::kLayoutStyleBits;
    w->layout_menu = pix::has_menu_bar(w);

    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if ((w = tree.find(h)) == nullptr)
        return 0;
    SendMessage(h, WM_SIZE, SIZENORMAL, MAKELONG(w->client.width(), w->client.height()));
    if ((w = tree.find(h)) == nullptr)
        return 0;
    SendMessage(h, WM_MOVE, 0, MAKELONG(w->client.left, w->client.top));
    if (tree.find(h) == nullptr)
        return 0;

    if ((style & WS_MAXIMIZE) != 0)
        pix::maximise(h);
    else if ((style & WS_MINIMIZE) != 0)
        pix::minimise(h);
    if ((style & WS_VISIBLE) != 0 && tree.find(h) != nullptr)
        ShowWindow(h, SW_SHOW);
    return tree.find(h) != nullptr ? h : 0;
}

BOOL DestroyWindow(HWND wnd) {
    pix::WindowTree& tree = pix::tree();
    Wnd* w = tree.find(wnd);
    if (w == nullptr || tree.is_desktop(w))
        return FALSE;
    if (w->destroying)
        return TRUE;
    pix::mark_destroying(w);

    // The windows it owns go first.
    if (pix::is_top_level(w)) {
        std::vector<HWND> owned;
        for (HWND h : tree.top_levels())
            if (const Wnd* o = tree.find(h); o != nullptr && o->owner == wnd)
                owned.push_back(h);
        for (HWND h : owned)
            DestroyWindow(h);
    }
    if ((w = tree.find(wnd)) == nullptr)
        return TRUE;
    pix::note_destroyed(w);

    // Off the screen: what it covered repaints; focus and activation move
    // on while the window still exists.
    {
        pix::Exposure exposure;
        pix::Focus::instance().window_leaving(wnd);
        if ((w = tree.find(wnd)) == nullptr)
            return TRUE;
        w->style &= ~WS_VISIBLE;
        exposure.expose();
    }
    for (HWND h : tree.preorder(w))
        pix::Mouse::instance().forget(h);

    pix::destroy_tree(wnd);
    return TRUE;
}

BOOL IsWindow(HWND wnd) {
    return pix::tree().find(wnd) != nullptr ? TRUE : FALSE;
}
