/*
 * Enabling and graying the main window's menu commands.
 */
#include "core/menu_items.h"

#include "core/pixapp.h"

void MenuItems(int16_t flag, const int16_t* list) {
    const HMENU menu = GetMenu(hMainWnd);
    if (menu == 0 || list == nullptr)
        return;
    const UINT state = flag == MENU_GRAY ? MF_GRAYED : MF_ENABLED;
    /* The lists are filled into MenuItemList; a list without its
     * terminator stops at that array's end. */
    for (int i = 0; i < MENU_ITEM_LIST_SIZE - 1 && list[i] != 0; ++i)
        EnableMenuItem(menu, static_cast<UINT>(static_cast<uint16_t>(list[i])),
                       MF_BYCOMMAND | state);
}
