/*
 * Dialogs "OPEN" and "SAVEAS": the name field, the directory shown, the
 * list of drives, subdirectories and files, and in Save As the list of
 * formats. Dialog units.
 */
#include "res/res_data.h"
#include "save/open.h"

namespace {

#define EDIT_STYLE (WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL)
// LBS_SORT is left out because only the file lists add it; the format list keeps its entries in
// the order they are added.
#define LIST_STYLE (LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
// Takes a real array only; a pointer would compile and give a wrong count.
#define ITEM_COUNT(items) (sizeof items / sizeof items[0])

// Each entry ends with x, y, width and height inside the dialog. The order of the entries is also
// the order of the Tab key: name, list, Open, Cancel.
const PixDlgItem open_items[] = {
    {"STATIC", "File:", IDC_FILE_TEXT, SS_LEFT | WS_GROUP, 2, 10, 22, 10},
    {"EDIT", "", IDC_FILE_NAME, EDIT_STYLE, 28, 8, 98, 12},
    {"STATIC", "Directory:", IDC_DIR_TEXT, SS_LEFT | WS_GROUP, 2, 24, 40, 10},
    {"LISTBOX", nullptr, IDC_FILE_LIST, LIST_STYLE | LBS_SORT, 2, 38, 70, 57},
    {"STATIC", "", IDC_DIR_SHOWN, SS_LEFT, 44, 24, 82, 10},
    {"BUTTON", "&Open", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 78, 42, 44, 16},
    {"BUTTON", "Ca&ncel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 78, 72, 44, 16},
};

// The name field, file list, shown directory and both buttons use the same ids as in the Open
// dialog, so a changed id affects both.
const PixDlgItem saveas_items[] = {
    {"STATIC", "Image File:", IDC_IMAGE_FILE, SS_LEFT, 2, 4, 46, 10},
    {"STATIC", "Directory:", IDC_DIRECTORY, SS_LEFT, 2, 18, 52, 10},
    {"EDIT", "", IDC_FILE_NAME, EDIT_STYLE, 50, 2, 132, 12},
    {"BUTTON", "&Save", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 32, 98, 48, 16},
    {"BUTTON", "Ca&ncel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 104, 98, 48, 16},
    {"LISTBOX", nullptr, IDC_FILE_LIST, LIST_STYLE | LBS_SORT, 2, 46, 65, 49},
    {"STATIC", "", IDC_DIR_SHOWN, SS_LEFT, 52, 18, 130, 10},
    {"LISTBOX", nullptr, IDC_FORMAT_LIST, LIST_STYLE, 70, 46, 112, 49},
    {"STATIC", "Image File Formats", IDC_FORMATS_TEXT, SS_LEFT, 70, 34, 112, 10},
    {"STATIC", "Image Files", IDC_FILES_TEXT, SS_LEFT, 2, 34, 64, 10},
    {"STATIC", nullptr, IDC_RULE, SS_BLACKRECT, 2, 30, 180, 2},
};

} // namespace

// The list ends at 38 + 57 = 95 of the 100 units of height, so a control added below it needs a
// taller box.
const PixDlgTemplate open_dlg = {WS_POPUP | WS_CAPTION, 96, 32, 129, 100, " Open ", open_items,
                                 ITEM_COUNT(open_items)};

// The buttons end at 98 + 16 = 114 of 118, the widest controls at 182 of 184.
const PixDlgTemplate saveas_dlg = {
    WS_POPUP | WS_CAPTION, 92, 40, 184, 118, " Save As ", saveas_items, ITEM_COUNT(saveas_items)};
