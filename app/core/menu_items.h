/*
 * The main window's menu: its command numbers and the routine that
 * enables or grays a list of them.
 */
#ifndef PIXAPP_MENU_ITEMS_H
#define PIXAPP_MENU_ITEMS_H

#include <cstdint>

/* Command numbers of the menu "Pixora". */
#define IDM_ABOUT 100
#define IDM_OPEN 201
#define IDM_CLOSE 202
#define IDM_SAVE 203
#define IDM_SAVEAS 204
#define IDM_SCAN 209
#define IDM_EXIT 222

/* MenuItems flags. */
#define MENU_ENABLE 0
#define MENU_GRAY 1

/* Enables (flag 0) or grays (flag 1) each command of the zero-terminated
 * list in the main window's menu, in order. At most MENU_ITEM_LIST_SIZE - 1
 * commands are taken from the list. */
void MenuItems(int16_t flag, const int16_t* list);

#endif
