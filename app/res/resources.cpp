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
    {"RULE", "INXSCALE", inx_scale, sizeof inx_scale},
    {"RULE", "CMXSCALE", cmx_scale, sizeof cmx_scale},
    {"RULE", "MMXSCALE", mmx_scale, sizeof mmx_scale},
    {"RULE", "INYSCALE", iny_scale, sizeof iny_scale},
    {"RULE", "CMYSCALE", cmy_scale, sizeof cmy_scale},
    {"RULE", "MMYSCALE", mmy_scale, sizeof mmy_scale},
};

} // namespace

const PixResource* pixapp_resources(UINT* count) {
    make_rule_bitmaps();
    *count = sizeof resources / sizeof resources[0];
    return resources;
}
