/*
 * The driver's dialog templates, in dialog units.
 */
#include "res/dialogs.h"

namespace {

/* The status window of a transfer: one centred line that the transfer
 * routines replace as the scan goes on. Wide enough for the longest status
 * text ("Scanner Requires Reset, Please wait ... "). */
const PixDlgItem msg_items[] = {
    {"STATIC", "Initializing Scanner ...", 100, SS_CENTER, 4, 10, 182, 10},
};
const PixDlgTemplate msg_dialog = {WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   60,
                                   40,
                                   190,
                                   32,
                                   "Scan Status",
                                   msg_items,
                                   sizeof msg_items / sizeof msg_items[0]};

const PixResource resources[] = {
    {"DIALOG", "MSGDialog", &msg_dialog, sizeof msg_dialog},
};

} // namespace

const PixResource* scanr_resources(UINT* count) {
    *count = sizeof resources / sizeof resources[0];
    return resources;
}
