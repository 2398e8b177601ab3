/*
 * Dialog "SCANCONTROL": the scan area's size and edges in the chosen
 * unit, the scanner's name, the four units and the buttons Prescan,
 * Options, Scan and Cancel. A visible pop-up with a caption and no system
 * menu, placed beside the scan bed. Dialog units.
 */
#include "res/res_data.h"
#include "scan/scntrl.h"

namespace {

#define EDGE_STYLE (ES_CENTER | WS_BORDER | WS_TABSTOP)

const PixDlgItem scan_items[] = {
    {"BUTTON", "&Prescan", IDD_PRESCAN, BS_DEFPUSHBUTTON | WS_TABSTOP, 72, 147, 43, 15},
    {"BUTTON", "&Options", IDD_OPTIONS, BS_PUSHBUTTON | WS_TABSTOP, 18, 147, 43, 15},
    {"BUTTON", "&Scan", IDD_SCAN, BS_PUSHBUTTON | WS_TABSTOP, 72, 164, 43, 15},
    {"BUTTON", "Ca&ncel", IDD_CANCEL, BS_PUSHBUTTON | WS_TABSTOP, 17, 165, 43, 15},
    {"BUTTON", "Scan Area", IDD_AREA_BOX, BS_GROUPBOX, 7, 19, 123, 77},
    {"STATIC", "123.2", IDD_SIZE_X, SS_CENTER, 12, 33, 20, 9},
    {"STATIC", "X", IDD_TIMES, SS_LEFT, 39, 33, 9, 8},
    {"STATIC", "123.5", IDD_SIZE_Y, SS_CENTER, 49, 33, 22, 8},
    {"STATIC", "Pixels", IDD_UNIT_NAME, SS_LEFT, 76, 33, 52, 10},
    {"STATIC", "Scanner", IDD_SCANNER_LABEL, SS_LEFT, 9, 6, 33, 11},
    {"STATIC", "Sharp JX-100", IDD_SCANNER, SS_LEFT, 43, 6, 88, 10},
    {"BUTTON", "Scan Units", IDD_UNITS_BOX, BS_GROUPBOX, 8, 101, 124, 38},
    {"BUTTON", "Inches", IDD_INCHES, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, 11, 114, 39, 10},
    {"BUTTON", "Pixels", IDD_PIXELS, BS_RADIOBUTTON, 11, 125, 38, 10},
    {"BUTTON", "Centimeters", IDD_CENTIMETERS, BS_RADIOBUTTON, 58, 114, 64, 11},
    {"BUTTON", "Millimeters", IDD_MILLIMETERS, BS_RADIOBUTTON, 58, 125, 58, 10},
    {"BUTTON", "Left", IDD_LEFT_BOX, BS_GROUPBOX | WS_GROUP, 14, 46, 50, 23},
    {"BUTTON", "Top", IDD_TOP_BOX, BS_GROUPBOX, 74, 46, 50, 23},
    {"BUTTON", "Right", IDD_RIGHT_BOX, BS_GROUPBOX, 14, 70, 50, 23},
    {"BUTTON", "Bottom", IDD_BOTTOM_BOX, BS_GROUPBOX, 74, 70, 50, 23},
    {"EDIT", "", IDD_LEFT, EDGE_STYLE, 19, 55, 35, 10},
    {"EDIT", "", IDD_TOP, EDGE_STYLE, 81, 55, 35, 10},
    {"EDIT", "", IDD_RIGHT, EDGE_STYLE, 19, 80, 35, 10},
    {"EDIT", "", IDD_BOTTOM, EDGE_STYLE, 81, 80, 35, 10},
};

} // namespace

const PixDlgTemplate scan_dlg = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION,      169, 22, 138, 187, "Scan Control", scan_items,
    sizeof scan_items / sizeof scan_items[0]};
