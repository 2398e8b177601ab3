/*
 * Turns '&'-marked item texts into mnemonics and display text, finds items by position or command,
 * and ties menus to handles. A Menu takes its handle when built and gives it back when destroyed,
 * so find() reaches drop-downs as well as top menus. The store only holds ownership; handle
 * lookups go through the handle table.
 */
#include "user/menu_model.h"

#include <algorithm>
#include <cctype>

#include "kernel/handles.h"

namespace pix {

char MenuItem::mnemonic() const {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        // Steps over the second '&' of a pair: "A&&B&C" gives 'c', not '&'.
        ++i;
    }
    return 0;
}

std::string MenuItem::plain_text() const {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An '&' at the very end has nothing to mark and is kept, so "Cut&" stays "Cut&".
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

Menu::Menu() : handle_(HandleTable::instance().allocate(HandleKind::Menu, this)) {}

Menu::~Menu() {
    if (handle_ != 0)
        HandleTable::instance().release(handle_);
}

Menu* Menu::find(HMENU h) {
    return HandleTable::instance().get<Menu>(h, HandleKind::Menu);
}

namespace {

// Searches depth first in item order, so a drop-down is searched before the items that follow it.
// An item holding a drop-down never matches by its own id. The result names the innermost menu,
// and its index counts there.
std::optional<MenuItemRef> find_command(Menu& menu, UINT id) {
    for (size_t i = 0; i < menu.items().size(); ++i) {
        MenuItem& it = menu.items()[i];
        if (it.popup) {
            if (auto found = find_command(*it.popup, id))
                return found;
        } else if (!it.separator() && it.id == id) {
            return MenuItemRef{&menu, i};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<MenuItemRef> find_menu_item(Menu& menu, UINT item, UINT flags) {
    if ((flags & MF_BYPOSITION) != 0) {
        if (item >= menu.items().size())
            return std::nullopt;
        return MenuItemRef{&menu, item};
    }
    // Command numbers are 16 bits.
    if (item > 0xFFFF)
        return std::nullopt;
    return find_command(menu, item);
}

MenuStore& MenuStore::instance() {
    static MenuStore store;
    return store;
}

HMENU MenuStore::adopt(std::unique_ptr<Menu> menu) {
    if (!menu || menu->handle() == 0)
        return 0;
    // Read before the move, which leaves `menu` null.
    const HMENU h = menu->handle();
    menus_.push_back(std::move(menu));
    return h;
}

bool MenuStore::destroy(HMENU h) {
    const auto it = std::find_if(menus_.begin(), menus_.end(),
                                 [h](const std::unique_ptr<Menu>& m) { return m->handle() == h; });
    if (it == menus_.end())
        return false;
    // Out of the store first: freeing may not reach back into it.
    std::unique_ptr<Menu> gone = std::move(*it);
    menus_.erase(it);
    return true;
}

} // namespace pix
