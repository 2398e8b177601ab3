/*
 * The driver's dialog templates, in dialog units.
 */
#include "res/dialogs.h"

#include "res/dlgids.h"

namespace {

template <UINT N>
constexpr PixDlgTemplate dialog(DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy,
                                const char* caption, const PixDlgItem (&items)[N]) {
    return {style, x, y, cx, cy, caption, items, N};
}

constexpr DWORD kTab = WS_TABSTOP;
constexpr DWORD kFirst = WS_GROUP | WS_TABSTOP;
/* The sub-dialogs have a frame and no caption. */
constexpr DWORD kSubDialog = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;

/* The status window of a transfer: one centred line that the transfer
 * routines replace as the scan goes on. Wide enough for the longest status
 * text ("Scanner Requires Reset, Please wait ... "). */
const PixDlgItem msg_items[] = {
    {"STATIC", "Initializing Scanner ...", 100, SS_CENTER, 4, 10, 182, 10},
};
const PixDlgTemplate msg_dialog =
    dialog(WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 40, 190, 32, "Scan Status", msg_items);

/* The main setup dialog: the driver and the scanner's ROM at the top, the
 * resolution and the mode buttons beside each other, the seven status
 * lines, then the display switch, the serial and gamma buttons, OK and
 * Cancel. Check boxes and radio buttons are checked by the procedure. */
#if SDV_FAST_BUILD
/* The fast build never talks to the scanner itself, so it has no ROM to
 * show; OK is its default button. */
#define SETUP_OK_STYLE BS_DEFPUSHBUTTON
#else
#define SETUP_OK_STYLE BS_PUSHBUTTON
#endif
const PixDlgItem setup_items[] = {
#if SDV_FAST_BUILD
    {"STATIC", "Fast Driver 1.0 01/16/90", IDS_DRIVER_NAME, SS_CENTER, 4, 4, 149, 9},
#else
    {"STATIC", "Std Driver 1.0  01/13/90", IDS_DRIVER_NAME, SS_CENTER, 4, 4, 149, 9},
    {"BUTTON", "ROM Version", IDS_ROM_GROUP, BS_GROUPBOX, 4, 14, 149, 25},
    {"STATIC", "Not Yet Acquired", IDS_ROM_VERSION, SS_CENTER, 8, 25, 141, 9},
#endif
    {"BUTTON", "Resolution", IDS_RES_GROUP, BS_GROUPBOX, 4, 42, 54, 50},
    {"BUTTON", "50", IDS_RES_50, BS_RADIOBUTTON | kFirst, 10, 53, 40, 10},
    {"BUTTON", "100", IDS_RES_100, BS_RADIOBUTTON, 10, 65, 40, 10},
    {"BUTTON", "200", IDS_RES_200, BS_RADIOBUTTON, 10, 77, 40, 10},
    {"BUTTON", "Select Mode", IDS_MODE_GROUP, BS_GROUPBOX, 62, 42, 91, 50},
    {"BUTTON", "&Color", IDS_MODE_COLOR, BS_PUSHBUTTON | kFirst, 66, 54, 41, 14},
    {"BUTTON", "O&pt Gray", IDS_MODE_OPTGRAY, BS_PUSHBUTTON | kTab, 108, 54, 41, 14},
    {"BUTTON", "G&ray", IDS_MODE_GRAY, BS_PUSHBUTTON | kTab, 66, 72, 41, 14},
    {"BUTTON", "&BW", IDS_MODE_BW, BS_PUSHBUTTON | kTab, 108, 72, 41, 14},
    {"BUTTON", "Scan Status", IDS_STATUS_GROUP, BS_GROUPBOX, 4, 95, 149, 68},
    {"STATIC", "", IDS_STAT_FIRST + 0, SS_LEFT, 10, 104, 137, 8},
    {"STATIC", "", IDS_STAT_FIRST + 1, SS_LEFT, 10, 112, 137, 8},
    {"STATIC", "", IDS_STAT_FIRST + 2, SS_LEFT, 10, 120, 137, 8},
    {"STATIC", "", IDS_STAT_FIRST + 3, SS_LEFT, 10, 128, 137, 8},
    {"STATIC", "", IDS_STAT_FIRST + 4, SS_LEFT, 10, 136, 137, 8},
    {"STATIC", "", IDS_STAT_FIRST + 5, SS_LEFT, 10, 144, 137, 8},
    {"STATIC", "", IDS_STAT_FIRST + 6, SS_LEFT, 10, 152, 137, 8},
    {"BUTTON", "Display", IDS_DISPLAY, BS_CHECKBOX | kFirst, 6, 168, 44, 10},
    {"BUTTON", "Set &Serial", IDS_SET_SERIAL, BS_PUSHBUTTON | kFirst, 52, 166, 49, 14},
    {"BUTTON", "Set &Gamma", IDS_SET_GAMMA, BS_PUSHBUTTON | kTab, 104, 166, 49, 14},
    {"BUTTON", "&OK", IDS_SETUP_OK, SETUP_OK_STYLE | kTab, 30, 182, 40, 14},
    {"BUTTON", "CA&NCEL", IDS_SETUP_CANCEL, BS_PUSHBUTTON | kTab, 87, 182, 40, 14},
};
const PixDlgTemplate setup_dialog = dialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 57, 25, 157, 199,
                                           "Setup Sharp JX-100", setup_items);

/* The mode dialogs: a title, the number in an edit field with a scroll bar
 * beside it inside its group, the dialog's switch, OK and Cancel. The edit
 * field comes first, so the dialog opens with its number selected. */
const PixDlgItem color_items[] = {
    {"STATIC", "Color Scan Parameters", IDC_STATIC, SS_CENTER, 4, 4, 120, 9},
    {"BUTTON", "Number Colors", IDP_GROUP, BS_GROUPBOX, 10, 16, 108, 34},
    {"EDIT", "", IDP_EDIT, WS_BORDER | ES_LEFT | kFirst, 20, 29, 40, 12},
    {"SCROLLBAR", nullptr, IDP_SCROLL, SBS_VERT, 66, 24, 10, 22},
    {"BUTTON", "Dither On", IDP_DITHER, BS_CHECKBOX | kFirst, 20, 55, 80, 10},
    {"BUTTON", "&OK", IDP_OK, BS_PUSHBUTTON | kFirst, 16, 72, 40, 14},
    {"BUTTON", "CA&NCEL", IDP_CANCEL, BS_PUSHBUTTON | kTab, 72, 72, 40, 14},
};
const PixDlgTemplate color_dialog = dialog(kSubDialog, 16, 40, 128, 92, nullptr, color_items);

const PixDlgItem gray_items[] = {
    {"STATIC", "Gray Scan Parameters", IDC_STATIC, SS_CENTER, 4, 4, 120, 9},
    {"BUTTON", "Gray Shades", IDP_GROUP, BS_GROUPBOX, 10, 16, 108, 34},
    {"EDIT", "", IDP_EDIT, WS_BORDER | ES_LEFT | kFirst, 20, 29, 40, 12},
    {"SCROLLBAR", nullptr, IDP_SCROLL, SBS_VERT, 66, 24, 10, 22},
#if SDV_FAST_BUILD
    {"BUTTON", "Dither to B/W", IDP_CHECK, BS_CHECKBOX | kFirst, 20, 55, 80, 10},
#else
    {"BUTTON", "Dither To B/W", IDP_CHECK, BS_CHECKBOX | kFirst, 20, 55, 80, 10},
#endif
    {"BUTTON", "&OK", IDP_OK, BS_PUSHBUTTON | kFirst, 16, 72, 40, 14},
    {"BUTTON", "CA&NCEL", IDP_CANCEL, BS_PUSHBUTTON | kTab, 72, 72, 40, 14},
};
const PixDlgTemplate gray_dialog = dialog(kSubDialog, 16, 40, 128, 92, nullptr, gray_items);

const PixDlgItem ogray_items[] = {
    {"STATIC", "Opt Gray Scan Parameters", IDC_STATIC, SS_CENTER, 4, 4, 120, 9},
    {"BUTTON", "Gray Shades", IDP_GROUP, BS_GROUPBOX, 10, 16, 108, 34},
    {"EDIT", "", IDP_EDIT, WS_BORDER | ES_LEFT | kFirst, 20, 29, 40, 12},
    {"SCROLLBAR", nullptr, IDP_SCROLL, SBS_VERT, 66, 24, 10, 22},
    {"BUTTON", "&OK", IDP_OK, BS_PUSHBUTTON | kFirst, 16, 58, 40, 14},
    {"BUTTON", "CA&NCEL", IDP_CANCEL, BS_PUSHBUTTON | kTab, 72, 58, 40, 14},
};
const PixDlgTemplate ogray_dialog = dialog(kSubDialog, 16, 40, 128, 78, nullptr, ogray_items);

const PixDlgItem bw_items[] = {
    {"STATIC", "B/W Scan Parameters", IDC_STATIC, SS_CENTER, 4, 4, 120, 9},
    {"BUTTON", "Threshold", IDP_BW_GROUP, BS_GROUPBOX, 10, 16, 108, 34},
    {"EDIT", "", IDP_EDIT, WS_BORDER | ES_LEFT | kFirst, 20, 29, 40, 12},
    {"SCROLLBAR", nullptr, IDP_SCROLL, SBS_VERT, 66, 24, 10, 22},
    {"BUTTON", "Positive On", IDP_CHECK, BS_CHECKBOX | kFirst, 20, 55, 80, 10},
    {"BUTTON", "&OK", IDP_OK, BS_PUSHBUTTON | kFirst, 16, 72, 40, 14},
    {"BUTTON", "CA&NCEL", IDP_CANCEL, BS_PUSHBUTTON | kTab, 72, 72, 40, 14},
};
const PixDlgTemplate bw_dialog = dialog(kSubDialog, 16, 40, 128, 92, nullptr, bw_items);

#if SDV_FAST_BUILD
/* The fast build also offers the line speed, in a group beside the port. */
const PixDlgItem serial_items[] = {
    {"STATIC", "Serial Interface", IDC_STATIC, SS_CENTER, 4, 4, 183, 9},
    {"BUTTON", "Serial Port", IDH_PORT_GROUP, BS_GROUPBOX, 12, 18, 76, 50},
    {"BUTTON", "COM1", IDH_COM1, BS_RADIOBUTTON | kFirst, 22, 32, 56, 10},
    {"BUTTON", "COM2", IDH_COM2, BS_RADIOBUTTON, 22, 48, 56, 10},
    {"BUTTON", "Baud Rate", IDH_BAUD_GROUP, BS_GROUPBOX, 100, 18, 79, 50},
    {"BUTTON", "9600 Baud", IDH_BAUD_9600, BS_RADIOBUTTON | kFirst, 110, 32, 62, 10},
    {"BUTTON", "57K Baud", IDH_BAUD_57K, BS_RADIOBUTTON, 110, 48, 62, 10},
    {"BUTTON", "&OK", IDH_OK, BS_PUSHBUTTON | kFirst, 38, 77, 40, 14},
    {"BUTTON", "CA&NCEL", IDH_CANCEL, BS_PUSHBUTTON | kTab, 113, 77, 40, 14},
};
const PixDlgTemplate serial_dialog = dialog(kSubDialog, 24, 50, 191, 98, nullptr, serial_items);
#else
const PixDlgItem serial_items[] = {
    {"STATIC", "Serial Interface", IDC_STATIC, SS_CENTER, 4, 4, 102, 9},
    {"BUTTON", "Serial Port", IDH_PORT_GROUP, BS_GROUPBOX, 20, 16, 70, 38},
    {"BUTTON", "COM1", IDH_COM1, BS_RADIOBUTTON | kFirst, 30, 27, 50, 10},
    {"BUTTON", "COM2", IDH_COM2, BS_RADIOBUTTON, 30, 39, 50, 10},
    {"BUTTON", "&OK", IDH_OK, BS_PUSHBUTTON | kFirst, 10, 60, 40, 14},
    {"BUTTON", "CA&NCEL", IDH_CANCEL, BS_PUSHBUTTON | kTab, 60, 60, 40, 14},
};
const PixDlgTemplate serial_dialog = dialog(kSubDialog, 24, 50, 110, 80, nullptr, serial_items);
#endif

const PixDlgItem gamma_items[] = {
    {"BUTTON", "Gamma Correction", IDG_GROUP, BS_GROUPBOX, 10, 6, 90, 38},
    {"BUTTON", "Gamma Off", IDG_OFF, BS_RADIOBUTTON | kFirst, 20, 17, 70, 10},
    {"BUTTON", "Gamma On", IDG_ON, BS_RADIOBUTTON, 20, 29, 70, 10},
    {"BUTTON", "&OK", IDG_OK, BS_PUSHBUTTON | kFirst, 10, 50, 40, 14},
    {"BUTTON", "CA&NCEL", IDG_CANCEL, BS_PUSHBUTTON | kTab, 60, 50, 40, 14},
};
const PixDlgTemplate gamma_dialog = dialog(kSubDialog, 24, 50, 110, 70, nullptr, gamma_items);

#if SDV_FAST_BUILD
/* The fast build waits for the scanning program inside this dialog: one
 * dialog unit square, no caption and nothing in it. */
const PixDlgTemplate fast_dialog = {WS_POPUP | WS_VISIBLE, 106, 40, 1, 1, nullptr, nullptr, 0};
#endif

const PixResource resources[] = {
    {"DIALOG", "MSGDialog", &msg_dialog, sizeof msg_dialog},
    {"DIALOG", "SETUP_SCAN", &setup_dialog, sizeof setup_dialog},
    {"DIALOG", "COLORPARAMS", &color_dialog, sizeof color_dialog},
    {"DIALOG", "GRAYPARAMS", &gray_dialog, sizeof gray_dialog},
    {"DIALOG", "OGRAYPARAMS", &ogray_dialog, sizeof ogray_dialog},
    {"DIALOG", "BWPARAMS", &bw_dialog, sizeof bw_dialog},
    {"DIALOG", "SERIALPARAMS", &serial_dialog, sizeof serial_dialog},
    {"DIALOG", "GAMMAPARAMS", &gamma_dialog, sizeof gamma_dialog},
#if SDV_FAST_BUILD
    {"DIALOG", "DOFASTCOLOR", &fast_dialog, sizeof fast_dialog},
#endif
};

} // namespace

const PixResource* scanr_resources(UINT* count) {
    *count = sizeof resources / sizeof resources[0];
    return resources;
}
