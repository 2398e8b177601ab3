// A menu: a list of items, each a command, a separator or a drop-down with
// items of its own. Every menu, the drop-downs too, has a handle in the
// handle table. A menu made by LoadMenu is owned by the menu store until
// DestroyMenu (or the destruction of the window it belongs to) frees it
// with its drop-downs; a drop-down belongs to the item that holds it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pixplat/menu.h"

namespace pix {

class Menu;

struct MenuItem {
    std::string text; // with '&' before the mnemonic
    WORD id = 0;
    UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR
    bool hilite = false;
    std::unique_ptr<Menu> popup;

    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    // Grayed and disabled items refuse their command.
    bool enabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
    bool grayed() const { return (flags & MF_GRAYED) != 0; }
    // The letter after the '&' (lower case), or 0.
    char mnemonic() const;
    // The text without the '&' prefixes ("&&" is one '&').
    std::string plain_text() const;
};

class Menu {
  public:
    Menu();
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    HMENU handle() const { return handle_; }
    std::vector<MenuItem>& items() { return items_; }
    const std::vector<MenuItem>& items() const { return items_; }

    // The menu behind a handle, or null.
    static Menu* find(HMENU h);

  private:
    HMENU handle_ = 0;
    std::vector<MenuItem> items_;
};

// An item found by position or by command.
struct MenuItemRef {
    Menu* menu;
    size_t index;
    MenuItem& item() const { return menu->items()[index]; }
};

// MF_BYPOSITION: the item at that place of this menu. MF_BYCOMMAND: the
// first command item with that number, in this menu or its drop-downs.
std::optional<MenuItemRef> find_menu_item(Menu& menu, UINT item, UINT flags);

// The menus that are no drop-down of another.
class MenuStore {
  public:
    static MenuStore& instance();
    // Takes the menu over; returns its handle, or 0 when it has none (the
    // handle table is full).
    HMENU adopt(std::unique_ptr<Menu> menu);
    // Frees a menu of the store with its drop-downs. False for any other
    // handle (a drop-down is freed with the menu that holds it).
    bool destroy(HMENU h);

  private:
    std::vector<std::unique_ptr<Menu>> menus_;
};

} // namespace pix
