/*
 * Dialog "ABOUTBOX": the program's icon, its version, the free memory
 * (control 11, filled in when the box opens) and the Continue button.
 * Dialog units.
 */
#include "res/res_data.h"

namespace {

#define ABOUT_NO_ID 0xFFFF /* statics nobody addresses */

const PixDlgItem about_items[] = {
    {"STATIC", "pxricon", ABOUT_NO_ID, SS_ICON, 10, 10, 18, 16},
    {"STATIC", "Version 1.0 01/24/90", ABOUT_NO_ID, SS_CENTER, 34, 12, 104, 10},
    {"STATIC", "", 11, SS_LEFT, 34, 28, 104, 10},
    {"BUTTON", "&Continue", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 52, 52, 40, 14},
};

} // namespace

const PixDlgTemplate about_dlg = {
    DS_MODALFRAME | WS_POPUP | WS_CAPTION,     110, 60, 144, 74, " Pixora 100 ", about_items,
    sizeof about_items / sizeof about_items[0]};
