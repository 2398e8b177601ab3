// The menu calls of the application, the loading of "MENU" resources, and
// the hooks through which the window manager draws the bar, passes on a
// click on it and the menu keys, and frees a window's menu.
#include <algorithm>
#include <cstring>

#include "pixplat/kernel.h"
#include "user/menu_hooks.h"
#include "user/menu_layout.h"
#include "user/menu_model.h"
#include "user/menu_tracker.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// Templates are nested data of a module: drop-downs in drop-downs are kept
// within a few levels and items within a sane count.
constexpr int kMaxDepth = 4;
constexpr UINT kMaxItems = 256;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED;
// The flags a template may set. MF_POPUP and MF_HILITE are left out because GetMenuState derives
// them from the item.
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR;

// Builds one level and calls itself for each drop-down. The bar is depth 0 and depth 4 is still
// accepted, so five levels in all. On failure the items built so far stay in menu, and the caller
// must discard the whole tree, as LoadMenu does by letting its unique_ptr go.
bool fill_menu(Menu& menu, const PixMenuItem* items, UINT count, int depth) {
    if (depth > kMaxDepth || count > kMaxItems || (count > 0 && items == nullptr))
        return false;
    for (UINT i = 0; i < count; ++i) {
        const PixMenuItem& src = items[i];
        MenuItem item;
        item.flags = src.flags & kItemFlags;
        // An item without text becomes a separator, and a separator gets no text, id or drop-down
        // even if the template gives them.
        if (src.text == nullptr)
            item.flags |= MF_SEPARATOR;
        if (!item.separator()) {
            item.text = src.text;
            item.id = src.id;
        }
        if (src.popup != nullptr && !item.separator()) {
            item.popup = std::make_unique<Menu>();
            if (item.popup->handle() == 0 ||
                !fill_menu(*item.popup, src.popup, src.popup_count, depth + 1))
                return false;
            // An item that opens a drop-down carries no command id of its own.
            item.id = 0;
        }
        menu.items().push_back(std::move(item));
    }
    return true;
}

// The top-level window showing this menu as its bar, or 0.
HWND window_of(HMENU menu) {
    for (const Wnd* w : WindowTree::instance().desktop()->children)
        if (w->menu == menu)
            return w->handle;
    return 0;
}

// An item changed: the bar shows it at once, an open drop-down too.
void item_changed(const MenuItemRef& ref) {
    if (const HWND wnd = window_of(ref.menu->handle()))
        redraw_menu_bar(wnd);
    menu_changed(ref.menu->handle());
}

// The shared lookup of the item calls below. An unknown menu and a missing item both come back
// empty, and each caller turns that into its own failure value.
std::optional<MenuItemRef> item_of(HMENU menu, UINT item, UINT flags) {
    Menu* m = Menu::find(menu);
    if (m == nullptr)
        return std::nullopt;
    return find_menu_item(*m, item, flags);
}

void draw_bar(HWND wnd, HDC dc, const RECT* bar) {
    const Menu* m = Menu::find(window_menu(wnd));
    if (m == nullptr || bar == nullptr)
        return;
    draw_bar_items(dc, *m, IRect{bar->left, bar->top, bar->right, bar->bottom});
}

// Unlike DestroyMenu, this does not refuse while a menu is being tracked.
void destroy_menu(HMENU menu) {
    MenuStore::instance().destroy(menu);
}

// Runs during static initialization, with no call needed from elsewhere. The table in
// menu_hooks.cpp starts out as constant null pointers, so the order in which the files are
// initialized does not matter; a constructor there that ran at startup could wipe what is set
// here.
const bool registered = [] {
    MenuHooks hooks;
    hooks.load_menu = LoadMenu;
    hooks.draw_bar = draw_bar;
    hooks.click = track_menu_click;
    hooks.key = track_menu_key;
    hooks.destroy_menu = destroy_menu;
    set_menu_hooks(hooks);
    return true;
}();

} // namespace

} // namespace pix

using pix::Menu;
using pix::MenuItem;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr)
        return 0;
    const PixResource* res = PixFindResource(instance, "MENU", name);
    // The size must cover the template header before tpl->items and tpl->count are read.
    if (res == nullptr || res->data == nullptr || res->size < sizeof(PixMenuTemplate))
        return 0;
    const auto* tpl = static_cast<const PixMenuTemplate*>(res->data);
    auto menu = std::make_unique<Menu>();
    if (menu->handle() == 0 || !pix::fill_menu(*menu, tpl->items, tpl->count, 0))
        return 0;
    // Until this point the unique_ptr owns the tree and frees it on each early return; adopt()
    // hands it to the store.
    return pix::MenuStore::instance().adopt(std::move(menu));
}

// A menu of 0 takes the bar away; any other handle must belong to an existing menu. The menu that
// was set before is not destroyed, so its owner still has to free it.
BOOL SetMenu(HWND wnd, HMENU menu) {
    const pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    if (w == nullptr || !pix::is_top_level(w) || (menu != 0 && Menu::find(menu) == nullptr))
        return FALSE;
    pix::set_window_menu(wnd, menu);
    return TRUE;
}

HMENU GetMenu(HWND wnd) {
    return pix::window_menu(wnd);
}

BOOL DestroyMenu(HMENU menu) {
    if (pix::menu_tracking())
        return FALSE; // not while the user is in a menu
    return pix::MenuStore::instance().destroy(menu) ? TRUE : FALSE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = Menu::find(menu);
    if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items().size())
        return 0;
    const MenuItem& item = m->items()[static_cast<size_t>(position)];
    return item.popup ? item.popup->handle() : 0;
}

// -1 tells an unknown menu from an empty one, which gives 0.
int GetMenuItemCount(HMENU menu) {
    const Menu* m = Menu::find(menu);
    return m != nullptr ? static_cast<int>(m->items().size()) : -1;
}

// flags serves twice: it is passed to the item lookup and carries the new state. Passing neither
// MF_GRAYED nor MF_DISABLED enables the item. Graying an enabled item returns 0 and redraws; doing
// it again returns MF_GRAYED and draws nothing, as the state did not change.
int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    const auto ref = pix::item_of(menu, item, flags);
    if (!ref)
        return -1;
    MenuItem& it = ref->item();
    const int previous = static_cast<int>(it.flags & pix::kStateFlags);
    it.flags = (it.flags & ~pix::kStateFlags) | (flags & pix::kStateFlags);
    if (static_cast<int>(it.flags & pix::kStateFlags) != previous)
        pix::item_changed(*ref);
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    const auto ref = pix::item_of(menu, item, flags);
    if (!ref)
        return static_cast<DWORD>(-1);
    MenuItem& it = ref->item();
    const DWORD previous = it.flags & MF_CHECKED;
    // Only the check bit is replaced; a grayed item stays grayed.
    it.flags = (it.flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
    if ((it.flags & MF_CHECKED) != previous)
        pix::item_changed(*ref);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const auto ref = pix::item_of(menu, item, flags);
    if (!ref)
        return static_cast<UINT>(-1);
    const MenuItem& it = ref->item();
    // The drop-down and the highlight are kept outside flags, so their bits are added here. A
    // failed lookup gives all bits set, so callers must compare with that before testing single
    // bits.
    UINT state = it.flags;
    if (it.popup)
        state |= MF_POPUP;
    if (it.hilite)
        state |= MF_HILITE;
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags) {
    const auto ref = pix::item_of(menu, item, flags);
    if (!ref || buf == nullptr || size <= 0)
        return 0;
    const std::string& text = ref->item().text;
    // One byte is kept for the terminator: "Open" with a size of 3 is copied as "Op" and returns
    // 2.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

void DrawMenuBar(HWND wnd) {
    pix::redraw_menu_bar(wnd);
}
