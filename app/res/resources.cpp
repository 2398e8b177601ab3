/*
 * The application's resource table: the menu, the about box, the file
 * dialogs, the icon, the cursor, the background bitmap and the six ruler
 * bitmaps. The string table is published beside it (strings.cpp).
 */
#include "res/resources.h"

#include "res/res_data.h"
#include "res/rule.h"

namespace {

const PixResource resources[] = {
    {"MENU", "Pixora", &pixora_menu, sizeof pixora_menu},
    {"DIALOG", "ABOUTBOX", &about_dlg, sizeof about_dlg},
    {"DIALOG", "SCANCONTROL", &scan_dlg, sizeof scan_dlg},
    {"DIALOG", "OPEN", &open_dlg, sizeof open_dlg},
    {"DIALOG", "SAVEAS", &saveas_dlg, sizeof saveas_dlg},
    {"ICON", "pxricon", &pxricon, sizeof pxricon},
    {"CURSOR", "pxrcursor", &pxrcursor, sizeof pxrcursor},
    {"BITMAP", "pxrBrush", &pxrbrush, sizeof pxrbrush},
    {"RULE", "INXSCALE", inx_scale.data(), inx_scale.size()},
    {"RULE", "CMXSCALE", cmx_scale.data(), cmx_scale.size()},
    {"RULE", "MMXSCALE", mmx_scale.data(), mmx_scale.size()},
    {"RULE", "INYSCALE", iny_scale.data(), iny_scale.size()},
    {"RULE", "CMYSCALE", cmy_scale.data(), cmy_scale.size()},
    {"RULE", "MMYSCALE", mmy_scale.data(), mmy_scale.size()},
};

} // namespace

const PixResource* pixapp_resources(UINT* count) {
    *count = sizeof resources / sizeof resources[0];
    return resources;
}
