/*
 * The application's resource table: the menu, the about box, the icon,
 * the cursor and the background bitmap. The string table is published
 * beside it (strings.cpp).
 */
#include "res/resources.h"

#include "res/res_data.h"

namespace {

const PixResource resources[] = {
    {"MENU", "Pixora", &pixora_menu, sizeof pixora_menu},
    {"DIALOG", "ABOUTBOX", &about_dlg, sizeof about_dlg},
    {"ICON", "pxricon", &pxricon, sizeof pxricon},
    {"CURSOR", "pxrcursor", &pxrcursor, sizeof pxrcursor},
    {"BITMAP", "pxrBrush", &pxrbrush, sizeof pxrbrush},
};

} // namespace

const PixResource* pixapp_resources(UINT* count) {
    *count = sizeof resources / sizeof resources[0];
    return resources;
}
