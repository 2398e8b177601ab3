/*
 * Menus: a menu bar with drop-downs, enabled and grayed items, separators,
 * check marks, mnemonics ('&') and keyboard access (Alt, F10, Alt+letter,
 * arrows, Enter, Esc). Choosing an enabled item sends WM_COMMAND with its
 * command number (lParam 0) to the window; a grayed or disabled item sends
 * nothing.
 *
 * A menu template is a module resource of type "MENU" whose data is a
 * PixMenuTemplate.
 */
#ifndef PIXPLAT_MENU_H
#define PIXPLAT_MENU_H

#include "pixplat/types.h"
#include "pixplat/window.h"

PIX_EXTERN_C_BEGIN

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_HILITE 0x0080

typedef struct PixMenuItem {
    const char* text;                /* with '&' before the mnemonic; null for a separator */
    WORD id;                         /* command number (0 for a drop-down or separator) */
    UINT flags;                      /* MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR */
    const struct PixMenuItem* popup; /* the drop-down's items, or null */
    UINT popup_count;
} PixMenuItem;

typedef struct PixMenuTemplate {
    const PixMenuItem* items; /* the bar's items */
    UINT count;
} PixMenuTemplate;

PIXAPI HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
PIXAPI BOOL SetMenu(HWND wnd, HMENU menu);
PIXAPI HMENU GetMenu(HWND wnd);
PIXAPI BOOL DestroyMenu(HMENU menu);
PIXAPI HMENU GetSubMenu(HMENU menu, int position);
PIXAPI int GetMenuItemCount(HMENU menu);
/* Searches drop-downs too with MF_BYCOMMAND. Returns the previous state
 * (MF_ENABLED, MF_GRAYED or MF_DISABLED), or -1 when there is no such
 * item. */
PIXAPI int EnableMenuItem(HMENU menu, UINT item, UINT flags);
PIXAPI DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
/* The item's MF_ flags, or -1 when there is no such item. */
PIXAPI UINT GetMenuState(HMENU menu, UINT item, UINT flags);
PIXAPI int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags);
PIXAPI void DrawMenuBar(HWND wnd);

PIX_EXTERN_C_END

#endif
