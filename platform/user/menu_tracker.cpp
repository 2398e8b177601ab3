/*
 * Runs a window's menu as a nested message loop. The two track functions build a MenuLoop, point
 * `current` at it, call begin() and make a first selection before run() takes messages. Mouse and
 * key handlers lead into select_bar(), set_item() and the choose functions, which keep the menu
 * model's highlight flags in step with the loop's own indices. A choice is only recorded; the
 * destructor's finish() closes the drop-down, gives back the capture and then posts the command.
 */
#include "user/menu_tracker.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "automation/menu_places.h"
#include "pixplat/gdi.h"
#include "pixplat/user.h"
#include "user/frame.h"
#include "user/keyboard.h"
#include "user/menu_hooks.h"
#include "user/menu_layout.h"
#include "user/menu_model.h"
#include "user/window_tree.h"

namespace pix {

namespace {

constexpr const char* kDropDownClass = "PixMenuDropDown";

LRESULT drop_down_proc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);

bool register_drop_down_class() {
    // The lambda runs at the first call only and its outcome is kept, so a failed registration is
    // not tried again.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = drop_down_proc;
        wc.lpszClassName = kDropDownClass;
        return RegisterClass(&wc) != FALSE;
    }();
    return registered;
}

// Where a screen point falls.
struct Hit {
    enum class Where { Outside, Bar, Item, DropDown } where = Where::Outside;
    int index = -1; // the bar item or the drop-down item
};

// Holds handles instead of pointers to the window and its menus, because messages sent or
// dispatched from here run application code that may destroy them. Menus are looked up again
// through bar() and open_menu(), which give null once the menu is gone.
class MenuLoop {
  public:
    MenuLoop(HWND wnd, HMENU bar) : wnd_(wnd), bar_(bar) {}
    ~MenuLoop() { finish(); }
    MenuLoop(const MenuLoop&) = delete;
    MenuLoop& operator=(const MenuLoop&) = delete;

    // WM_INITMENU, then the capture. False when the window or the menu
    // went meanwhile.
    bool begin();
    void run();

    Hit hit(int x, int y) const;
    // Selects a bar item, opening its drop-down when asked.
    void select_bar(int index, bool open);
    // Steps through the drop-down's items (separators skipped).
    void step(int dir);
    // The letter chose or selected something.
    bool mnemonic(int ch, bool on_bar);
    void press_pending() { pressed_ = true; }

    HWND drop_down() const { return drop_down_; }
    HMENU drop_down_menu() const { return drop_down_menu_; }
    const DropDownLayout& layout() const { return layout_; }

  private:
    Menu* bar() const { return Menu::find(bar_); }
    Menu* open_menu() const { return open_ ? Menu::find(drop_down_menu_) : nullptr; }
    bool valid() const;
    std::vector<IRect> bar_rects() const;
    void open_drop_down();
    void close_drop_down();
    void set_item(int index);
    void choose_item(int index);
    void choose_bar_item();
    bool on_message(const MSG& msg);
    void on_key(const MSG& msg);
    void on_mouse(UINT message, int x, int y);
    void cancel() { done_ = true; }
    void finish();

    HWND wnd_;
    HMENU bar_;
    // -1 until a bar item is selected. Closing the drop-down leaves it alone, so after Escape the
    // title stays selected and the arrow keys go on from there.
    int bar_sel_ = -1;
    bool open_ = false;
    int item_sel_ = -1;
    HWND drop_down_ = 0;
    // Means something only while open_ is set; open_menu() tests that first.
    HMENU drop_down_menu_ = 0;
    DropDownLayout layout_;
    bool pressed_ = false; // the left button went down in the menu
    bool done_ = false;
    bool finished_ = false;
    // Filled by a choice and posted by finish(); a cancelled menu leaves it empty.
    std::optional<WORD> command_;
};

// Null except while a track function is at work. Both track functions refuse to start when it is
// set, which keeps a handler called from the loop from starting a second one.
MenuLoop* current = nullptr;

constexpr int kDropDownBorder = 1; // WS_BORDER

// The bar's items on the screen.
std::vector<IRect> screen_bar_rects(HWND wnd, const Menu& menu) {
    const Wnd* w = WindowTree::instance().find(wnd);
    if (w == nullptr)
        return {};
    const IRect win = screen_window_rect(w);
    // frame_layout() measures from the window's corner, so the bar is moved to screen coordinates
    // here.
    const IRect bar = frame_layout(w).menu_bar.offset(win.left, win.top);
    // Items are clipped to the bar but none is removed, so an index into this list is still an
    // index into the menu's items. One that lies wholly outside the bar ends up empty.
    std::vector<IRect> rects = bar_item_rects(menu, bar);
    for (IRect& r : rects)
        r = r.intersect(bar);
    return rects;
}

// A drop-down opens under its bar item, at least as wide, kept on the
// screen.
struct DropDownPlace {
    IRect window; // screen coordinates
    DropDownLayout layout;
};

DropDownPlace drop_down_place(const Menu& popup, const IRect& bar_item) {
    DropDownPlace p;
    // The layout excludes the border. Under a bar item 80 wide it is asked for at least 78, and a
    // layout of 78 gives a window of 78 + 2 = 80.
    p.layout = drop_down_layout(popup, bar_item.width() - 2 * kDropDownBorder);
    const int w = p.layout.width + 2 * kDropDownBorder;
    const int h = p.layout.height + 2 * kDropDownBorder;
    // A window 120 wide under an item at x 600 on a 640-wide screen moves left to min(600, 520) =
    // 520. If it is wider than the screen, the difference is negative and max() puts its left edge
    // at 0.
    const int x = std::max(0, std::min(bar_item.left, GetSystemMetrics(SM_CXSCREEN) - w));
    p.window = IRect{x, bar_item.bottom, x + w, bar_item.bottom + h};
    return p;
}

// Where an item is for the automation: a bar item (item -1), or an item of
// its drop-down as it lies when open.
bool item_screen_rect(HWND wnd, int bar_index, int item, RECT* out) {
    const Menu* m = Menu::find(window_menu(wnd));
    if (m == nullptr || out == nullptr || bar_index < 0)
        return false;
    const std::vector<IRect> rects = screen_bar_rects(wnd, *m);
    if (static_cast<size_t>(bar_index) >= rects.size() ||
        rects[static_cast<size_t>(bar_index)].empty())
        return false;
    IRect r = rects[static_cast<size_t>(bar_index)];
    if (item >= 0) {
        const MenuItem& bi = m->items()[static_cast<size_t>(bar_index)];
        if (!bi.popup || static_cast<size_t>(item) >= bi.popup->items().size())
            return false;
        // Uses the same function that places the real window, so the answer agrees with it and no
        // drop-down has to be open.
        const DropDownPlace p = drop_down_place(*bi.popup, r);
        r = p.layout.items[static_cast<size_t>(item)].offset(p.window.left + kDropDownBorder,
                                                             p.window.top + kDropDownBorder);
    }
    *out = RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
    return true;
}

// Exists for the side effect of its initialiser, which hands item_screen_rect to the automation
// when the globals of this unit are set up.
const bool places_registered = [] {
    MenuPlaces places;
    places.item_rect = item_screen_rect;
    set_menu_places(places);
    return true;
}();

LRESULT drop_down_proc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // Reports the background as erased, which leaves the whole client area to WM_PAINT and avoids
    // a flash of background at each change of selection.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        // BeginPaint and EndPaint run even when there is no loop to draw for; without them the
        // window would stay marked as needing paint and WM_PAINT would keep coming.
        if (dc != 0 && current != nullptr && current->drop_down() == wnd) {
            if (const Menu* m = Menu::find(current->drop_down_menu()))
                draw_drop_down(dc, *m, current->layout());
        }
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return 3; // never activated by a click
    default:
        return DefWindowProc(wnd, message, wparam, lparam);
    }
}

bool MenuLoop::valid() const {
    return IsWindow(wnd_) && bar() != nullptr;
}

bool MenuLoop::begin() {
    SendMessage(wnd_, WM_INITMENU, bar_, 0);
    if (!valid())
        return false;
    // The owner window takes the capture, not the drop-down. It also serves as a stop signal:
    // run() ends once GetCapture() names another window.
    SetCapture(wnd_);
    return true;
}

std::vector<IRect> MenuLoop::bar_rects() const {
    const Menu* m = bar();
    return m != nullptr ? screen_bar_rects(wnd_, *m) : std::vector<IRect>{};
}

// Tests the drop-down before the bar, so it wins where the two overlap. A point on its border or
// on a separator gives DropDown and not Outside, so a press there does not cancel the menu. Grayed
// items are still reported as Item; choose_item() is what refuses them.
Hit MenuLoop::hit(int x, int y) const {
    if (drop_down_ != 0) {
        RECT wr;
        GetWindowRect(drop_down_, &wr);
        if (x >= wr.left && x < wr.right && y >= wr.top && y < wr.bottom) {
            // The layout's rectangles start at the client area's corner, so each is shifted by
            // that corner's screen position before the test.
            POINT origin{0, 0};
            ClientToScreen(drop_down_, &origin);
            const Menu* m = open_menu();
            for (size_t i = 0; m != nullptr && i < layout_.items.size(); ++i) {
                if (!layout_.items[i].offset(origin.x, origin.y).contains(x, y))
                    continue;
                // The layout dates from the opening, and the menu may have lost items since, so
                // the index is checked against the menu too.
                if (i < m->items().size() && !m->items()[i].separator())
                    return {Hit::Where::Item, static_cast<int>(i)};
                break;
            }
            return {Hit::Where::DropDown, -1};
        }
    }
    const std::vector<IRect> rects = bar_rects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(x, y))
            return {Hit::Where::Bar, static_cast<int>(i)};
    return {};
}

void MenuLoop::select_bar(int index, bool open) {
    Menu* m = bar();
    if (m == nullptr || index < 0 || static_cast<size_t>(index) >= m->items().size())
        return;
    // Asking for the state already shown changes nothing, so mouse moves along an open title do
    // not close and reopen its drop-down.
    if (index == bar_sel_ && open == open_)
        return;
    close_drop_down();
    // Checked against the present size, as the menu may have shrunk since this item was selected.
    if (bar_sel_ >= 0 && static_cast<size_t>(bar_sel_) < m->items().size())
        m->items()[static_cast<size_t>(bar_sel_)].hilite = false;
    bar_sel_ = index;
    m->items()[static_cast<size_t>(index)].hilite = true;
    redraw_menu_bar(wnd_);
    if (open)
        open_drop_down();
}

void MenuLoop::open_drop_down() {
    Menu* m = bar();
    if (m == nullptr || bar_sel_ < 0)
        return;
    const MenuItem& item = m->items()[static_cast<size_t>(bar_sel_)];
    // A grayed drop-down does not open.
    if (!item.popup || !item.enabled())
        return;
    // Handle and title are copied before the message goes out: `item` refers into the bar's
    // vector, which the application may change while it handles WM_INITMENUPOPUP.
    const HMENU popup = item.popup->handle();
    const std::string title = item.plain_text();
    SendMessage(wnd_, WM_INITMENUPOPUP, popup, MAKELONG(bar_sel_, 0));
    // The window may have changed the menu meanwhile.
    const std::vector<IRect> rects = bar_rects();
    Menu* pm = Menu::find(popup);
    if (!valid() || pm == nullptr || static_cast<size_t>(bar_sel_) >= rects.size() ||
        !register_drop_down_class())
        return;
    const DropDownPlace place = drop_down_place(*pm, rects[static_cast<size_t>(bar_sel_)]);
    // Layout, menu handle and open_ are in place before the window is shown, because
    // drop_down_proc reads them through `current` when it paints.
    layout_ = place.layout;
    drop_down_menu_ = popup;
    open_ = true;
    item_sel_ = -1;
    const IRect& r = place.window;
    drop_down_ = CreateWindow(kDropDownClass, title.c_str(), WS_POPUP | WS_BORDER, r.left, r.top,
                              r.width(), r.height(), wnd_, 0, 0, nullptr);
    if (drop_down_ == 0) {
        // drop_down_menu_ keeps its value here, but with open_ false open_menu() gives null.
        open_ = false;
        return;
    }
    // Shown without activation, so the owner window stays the active one. UpdateWindow then paints
    // at once instead of waiting for the loop.
    ShowWindow(drop_down_, SW_SHOWNA);
    UpdateWindow(drop_down_);
}

void MenuLoop::close_drop_down() {
    // Done while open_ is still set, since open_menu() gives null afterwards and the flags would
    // stay in the model.
    if (Menu* m = open_menu())
        for (MenuItem& it : m->items())
            it.hilite = false;
    open_ = false;
    item_sel_ = -1;
    drop_down_menu_ = 0;
    if (drop_down_ != 0) {
        // The member is cleared before DestroyWindow, so messages sent during the destruction no
        // longer match this window with the loop's drop-down.
        const HWND h = drop_down_;
        drop_down_ = 0;
        DestroyWindow(h);
    }
}

void MenuLoop::set_item(int index) {
    Menu* m = open_menu();
    if (m == nullptr || index == item_sel_)
        return;
    // An index of -1 equals no position, so it clears the highlight everywhere; the mouse handler
    // uses that when the pointer leaves the items.
    for (size_t i = 0; i < m->items().size(); ++i)
        m->items()[i].hilite = static_cast<int>(i) == index;
    item_sel_ = index;
    InvalidateRect(drop_down_, nullptr, FALSE);
    UpdateWindow(drop_down_);
}

void MenuLoop::step(int dir) {
    const Menu* m = open_menu();
    if (m == nullptr || m->items().empty())
        return;
    const int n = static_cast<int>(m->items().size());
    int i = item_sel_;
    // At most one full round, so a menu made only of separators ends the search with the selection
    // unchanged.
    for (int tries = 0; tries < n; ++tries) {
        // Without a selection, going down starts at the first item and going up at the last.
        // Otherwise it wraps: with 4 items, 3 down is (3 + 1 + 4) % 4 = 0 and 0 up is (0 - 1 + 4)
        // % 4 = 3. Adding n keeps the left side from going negative.
        i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (!m->items()[static_cast<size_t>(i)].separator()) {
            set_item(i);
            return;
        }
    }
}

// A grayed or disabled item, a separator or a nested drop-down sends
// nothing, and the menu stays open.
void MenuLoop::choose_item(int index) {
    const Menu* m = open_menu();
    if (m == nullptr || index < 0 || static_cast<size_t>(index) >= m->items().size())
        return;
    const MenuItem& item = m->items()[static_cast<size_t>(index)];
    if (item.separator() || !item.enabled() || item.popup)
        return;
    // Only noted here: done_ stops run(), and finish() posts the command.
    command_ = item.id;
    done_ = true;
}

// A bar item without a drop-down is a command of its own.
void MenuLoop::choose_bar_item() {
    const Menu* m = bar();
    if (m == nullptr || bar_sel_ < 0)
        return;
    const MenuItem& item = m->items()[static_cast<size_t>(bar_sel_)];
    if (item.popup) {
        select_bar(bar_sel_, true);
        // Puts the selection on the first item that is no separator. If the drop-down did not
        // open, because it is grayed for instance, open_menu() is null and nothing happens.
        step(1);
    } else if (item.enabled() && !item.separator()) {
        command_ = item.id;
        done_ = true;
    }
}

// A plain letter is looked for in the open drop-down alone, and in the bar only when none is open.
// With `on_bar`, as for Alt with a letter, the bar is searched even over an open drop-down. The
// first item with the letter wins, and the result is true even if that item is grayed and refuses
// to be chosen.
bool MenuLoop::mnemonic(int ch, bool on_bar) {
    const int want = std::tolower(ch & 0xFF);
    // Items without a mnemonic report 0, so a search for 0 would match the first of them.
    if (want == 0)
        return false;
    if (!on_bar) {
        if (const Menu* m = open_menu()) {
            for (size_t i = 0; i < m->items().size(); ++i) {
                if (m->items()[i].mnemonic() != want)
                    continue;
                set_item(static_cast<int>(i));
                choose_item(static_cast<int>(i));
                return true;
            }
            return false;
        }
    }
    const Menu* bar_menu = bar();
    if (bar_menu == nullptr)
        return false;
    for (size_t i = 0; i < bar_menu->items().size(); ++i) {
        if (bar_menu->items()[i].mnemonic() != want)
            continue;
        // Selected closed first, so that choose_bar_item() can deal with both kinds: it opens a
        // drop-down on its first item, or takes a plain item as the command.
        select_bar(static_cast<int>(i), false);
        choose_bar_item();
        return true;
    }
    return false;
}

void MenuLoop::on_key(const MSG& msg) {
    const int vk = static_cast<int>(msg.wParam);
    const Menu* m = bar();
    const int n = m != nullptr ? static_cast<int>(m->items().size()) : 0;
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
        if (n > 0) {
            // Saved because select_bar() changes open_. The neighbour opens only if the present
            // item was open, and then gets its first item selected.
            const bool was_open = open_;
            // Wraps at both ends: with 3 items, Left from 0 is (0 + 2) % 3 = 2 and Right from 2 is
            // (2 + 1) % 3 = 0.
            select_bar((bar_sel_ + (vk == VK_LEFT ? n - 1 : 1)) % n, was_open);
            if (was_open)
                step(1);
        }
        break;
    case VK_DOWN:
    case VK_UP:
        // With nothing open, Up does the same as Down: it opens the drop-down and selects its
        // first item.
        if (!open_) {
            select_bar(bar_sel_, true);
            step(1);
        } else {
            step(vk == VK_DOWN ? 1 : -1);
        }
        break;
    case VK_RETURN:
        if (open_)
            choose_item(item_sel_);
        else
            choose_bar_item();
        break;
    case VK_ESCAPE:
        // Escape goes back one level at a time: first the drop-down, then the whole menu.
        if (open_)
            close_drop_down();
        else
            cancel();
        break;
    default: {
        // Letters come back as WM_CHAR or WM_SYSCHAR.
        TranslateMessage(&msg);
        break;
    }
    }
}

void MenuLoop::on_mouse(UINT message, int x, int y) {
    const Hit h = hit(x, y);
    switch (message) {
    case WM_MOUSEMOVE:
        // Moving along the bar opens drop-downs only when one is open already or the button is
        // held; otherwise just the highlight follows the pointer.
        if (h.where == Hit::Where::Bar)
            select_bar(h.index, open_ || pressed_);
        else if (h.where == Hit::Where::Item)
            set_item(h.index);
        else
            set_item(-1);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = true;
        if (h.where == Hit::Where::Bar) {
            // A press on the open item's title closes the menu.
            if (h.index == bar_sel_ && open_)
                cancel();
            else
                select_bar(h.index, true);
        } else if (h.where == Hit::Where::Item) {
            set_item(h.index);
        } else if (h.where == Hit::Where::Outside) {
            cancel();
        }
        break;
    case WM_LBUTTONUP: {
        // A release outside cancels only if a press came before it, counting the click that
        // started the menu. A menu opened by key ignores a stray release.
        const bool dragged = pressed_;
        pressed_ = false;
        // A release on a title while a drop-down is open does nothing, so a plain click opens the
        // menu and leaves it open. On a title that has no drop-down, the release is what chooses
        // its command.
        if (h.where == Hit::Where::Item)
            choose_item(h.index);
        else if (h.where == Hit::Where::Bar && !open_)
            choose_bar_item();
        else if (h.where == Hit::Where::Outside && dragged)
            cancel();
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (h.where == Hit::Where::Outside)
            cancel();
        break;
    default:
        break;
    }
}

// True when the menu took the message.
bool MenuLoop::on_message(const MSG& msg) {
    const UINT m = msg.message;
    if ((m >= WM_MOUSEMOVE && m <= WM_RBUTTONDBLCLK) ||
        (m >= WM_NCMOUSEMOVE && m <= WM_NCLBUTTONDBLCLK)) {
        // A non-client message becomes its client counterpart by its distance from the move
        // message: WM_NCLBUTTONDOWN, one after WM_NCMOUSEMOVE, turns into WM_LBUTTONDOWN. The
        // position comes from msg.pt, which is in screen coordinates for both kinds, while lParam
        // is not.
        on_mouse(m >= WM_MOUSEMOVE ? m : m - WM_NCMOUSEMOVE + WM_MOUSEMOVE, msg.pt.x, msg.pt.y);
        return true;
    }
    switch (m) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        on_key(msg);
        return true;
    case WM_SYSKEYUP:
        // Alt alone or F10 again leaves the menu.
        if ((msg.wParam == VK_MENU && Keyboard::instance().menu_key_alone()) ||
            msg.wParam == VK_F10)
            cancel();
        return true;
    // Swallowed like the presses, so the window does not see releases of keys whose presses it
    // never got.
    case WM_KEYUP:
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (!mnemonic(static_cast<int>(msg.wParam), m == WM_SYSCHAR))
            MessageBeep(0);
        return true;
    default:
        return false;
    }
}

void MenuLoop::run() {
    MSG msg{};
    // Tested again before each message, since the one just dispatched may have destroyed the
    // window or its menu, or moved the capture.
    while (!done_ && valid() && GetCapture() == wnd_) {
        // Something else destroyed the drop-down. Its handle is dropped first, so that
        // close_drop_down() only resets the state and does not destroy it a second time.
        if (drop_down_ != 0 && !IsWindow(drop_down_)) {
            drop_down_ = 0;
            close_drop_down();
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit request is for the application's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!on_message(msg))
            DispatchMessage(&msg);
    }
}

void MenuLoop::finish() {
    if (finished_)
        return;
    finished_ = true;
    close_drop_down();
    if (Menu* m = bar()) {
        for (MenuItem& it : m->items())
            it.hilite = false;
        redraw_menu_bar(wnd_);
    }
    // Another window may hold the capture by now, which is one of the ways run() ends, and must
    // not lose it.
    if (GetCapture() == wnd_)
        ReleaseCapture();
    // Comes last and is posted, not sent, so the handler runs later, with the menu closed and the
    // capture free to take.
    if (command_ && IsWindow(wnd_))
        PostMessage(wnd_, WM_COMMAND, *command_, 0);
}

// One loop at a time; the pointer lets the drop-down's window find it.
class Running {
  public:
    explicit Running(MenuLoop* loop) { current = loop; }
    ~Running() { current = nullptr; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

} // namespace

void track_menu_click(HWND wnd, int x, int y) {
    const HMENU bar = window_menu(wnd);
    if (current != nullptr || Menu::find(bar) == nullptr)
        return;
    MenuLoop loop(wnd, bar);
    // Declared after `loop` and therefore destroyed before it: `current` is already null when the
    // loop's destructor closes the drop-down.
    const Running running(&loop);
    if (!loop.begin())
        return;
    // Looked up after begin(), because the window may have changed its bar during WM_INITMENU. If
    // the point is no longer on an item, the return still releases the capture through the loop's
    // destructor.
    const Hit h = loop.hit(x, y);
    if (h.where != Hit::Where::Bar)
        return;
    // The loop never receives the press that started it, so it is noted by hand; dragging along
    // the bar then opens drop-downs.
    loop.press_pending();
    loop.select_bar(h.index, true);
    loop.run();
}

bool track_menu_key(HWND wnd, int vk, int ch) {
    const HMENU bar = window_menu(wnd);
    const Menu* m = Menu::find(bar);
    if (current != nullptr || m == nullptr || m->items().empty())
        return false;
    // Settled before begin(), so a letter that belongs to no bar item sends no WM_INITMENU and
    // stays available to the caller.
    if (vk == 0) {
        // Alt with a letter: only a letter of the bar opens the menu.
        const int want = std::tolower(ch & 0xFF);
        bool found = false;
        for (const MenuItem& it : m->items())
            found = found || (want != 0 && it.mnemonic() == want);
        if (!found)
            return false;
    } else if (vk != VK_MENU && vk != VK_F10) {
        return false;
    }
    MenuLoop loop(wnd, bar);
    const Running running(&loop);
    // The key counts as used even though the window or its menu went away during WM_INITMENU.
    if (!loop.begin())
        return true;
    // A letter goes straight to its item and opens or chooses it, while Alt or F10 alone only
    // highlights the first one.
    if (vk == 0)
        loop.mnemonic(ch, true);
    else
        loop.select_bar(0, false);
    loop.run();
    return true;
}

bool menu_tracking() {
    return current != nullptr;
}

void menu_changed(HMENU menu) {
    // Only marks the window for painting; the WM_PAINT arrives through the running loop.
    if (current != nullptr && current->drop_down() != 0 && current->drop_down_menu() == menu)
        InvalidateRect(current->drop_down(), nullptr, FALSE);
}

} // namespace pix
