/*
 * The scan control dialog. The area is Rect, in 1/50 inch; the dialog
 * shows it in inches, pixels at the scan's resolution, centimetres or
 * millimetres, takes edges typed in the same unit when their box loses the
 * focus, and runs the driver's setup dialog, the prescan and the scan.
 */
#include "scan/scntrl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/menu_items.h"
#include "core/message.h"
#include "core/pixapp.h"
#include "pixora/scanrec.h"
#include "scan/prepush.h"
#include "scan/rtools.h"
#include "scan/scanpush.h"

const char* const scan_unit[UNIT_COUNT] = {"Inches", "Pixels", "Centimeters", "Millimeters"};

/* The JX-100's bed until a scanner describes its own. */
double Max_X_Inches = 4.0, Max_Y_Inches = 6.4;
double Max_X_Centimeters = 4.0 * 2.54, Max_Y_Centimeters = 6.4 * 2.54;
double Max_X_Milimeters = 4.0 * 25.4, Max_Y_Milimeters = 6.4 * 25.4;
double Max_X_Pixels = 800.0, Max_Y_Pixels = 1280.0;

float xdpi = 50.0f, ydpi = 50.0f;

int16_t bButtonPushed = 0;
int16_t leftUpdate = 0, topUpdate = 0, rightUpdate = 0, bottomUpdate = 0;
int16_t edit_kludge = 1;

namespace {

/* The edges in the order of their boxes 800 to 803. */
enum Edge { EDGE_LEFT, EDGE_TOP, EDGE_RIGHT, EDGE_BOTTOM, EDGE_COUNT };

/* A typed value is read up to this many characters. */
#define EDGE_TEXT_CHARS 8

/* Products that should be whole bed pixels come out of the decimal
 * factors a hair below them (0.58 x 50 = 28.999...); this much is added
 * before the truncation so that they stay whole. */
#define BED_ROUNDING 1e-9

int16_t* update_flag(int edge) {
    static int16_t* const flags[EDGE_COUNT] = {&leftUpdate, &topUpdate, &rightUpdate,
                                               &bottomUpdate};
    return flags[edge];
}

/* A resolution from ScanState as whole dots per inch (0 for a value that
 * is none). */
int16_t whole_dpi(float dpi) {
    if (!(dpi >= 0.0f && dpi < 32768.0f))
        return 0;
    return static_cast<int16_t>(dpi);
}

/* A value in 1/50 inch in the unit; res: the axis's whole dots per inch. */
double to_unit(int16_t value, int16_t unit, int16_t res) {
    switch (unit) {
    case UNIT_PIXELS:
        return static_cast<double>(value) * res * 0.02;
    case UNIT_CENTIMETERS:
        return value * 0.0508;
    case UNIT_MILLIMETERS:
        return value * 0.508;
    default:
        return value * 0.02;
    }
}

/* The largest size (and right or bottom edge) shown in the unit, or -1
 * when nothing is clamped. Pixels go by the x resolution on both axes. */
double shown_limit(int16_t unit, bool across, int16_t xres) {
    switch (unit) {
    case UNIT_PIXELS:
        if (xres == 50)
            return across ? 200.0 : 320.0;
        if (xres == 100)
            return across ? 400.0 : 640.0;
        if (xres == 200)
            return across ? 800.0 : 1280.0;
        return -1.0;
    case UNIT_CENTIMETERS:
        return across ? 10.0 : 16.0;
    case UNIT_MILLIMETERS:
        return across ? 100.0 : 160.0;
    default:
        return across ? 4.0 : 6.4;
    }
}

double clamped(double v, double limit) {
    return limit >= 0.0 && v > limit ? limit : v;
}

/* Pixels and millimetres are shown truncated to whole numbers, inches
 * with two decimals, centimetres with one. */
void show(HWND hDlg, int id, double v, int16_t unit) {
    char text[32];
    switch (unit) {
    case UNIT_PIXELS:
    case UNIT_MILLIMETERS:
        std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
        break;
    case UNIT_CENTIMETERS:
        std::snprintf(text, sizeof text, "%3.1f", v);
        break;
    default:
        std::snprintf(text, sizeof text, "%2.2f", v);
        break;
    }
    SetDlgItemText(hDlg, id, text);
}

/* Size and edges of Rect. */
void show_area(HWND hDlg, int16_t xres, int16_t yres) {
    const int16_t unit = scan_unit_in_use();
    SetScanSize(hDlg, static_cast<int16_t>(Rect.right - Rect.left),
                static_cast<int16_t>(Rect.bottom - Rect.top), xres, yres, unit);
    SetOriginExtant(hDlg, Rect.left, Rect.top, Rect.right, Rect.bottom, xres, yres, unit);
}

/* Size and edges of Rect with the resolutions ScanState holds now. */
void show_area_from_state(HWND hDlg) {
    const auto* state = static_cast<const ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        Alert(hMainWnd, "Failed ScanState Lock");
        return;
    }
    const int16_t xres = whole_dpi(state->x_resolution);
    const int16_t yres = whole_dpi(state->y_resolution);
    GlobalUnlock(hScanState);
    show_area(hDlg, xres, yres);
}

/* The largest edge that may be typed in the unit. In pixels that is the
 * bed at the resolution in use, which is never more than the largest
 * scan the scanner makes. */
double edge_limit(int16_t unit, bool across) {
    switch (unit) {
    case UNIT_PIXELS: {
        const double bed = across ? Max_X_Inches * xdpi : Max_Y_Inches * ydpi;
        const double most = across ? Max_X_Pixels : Max_Y_Pixels;
        return bed < most ? bed : most;
    }
    case UNIT_CENTIMETERS:
        return across ? Max_X_Centimeters : Max_Y_Centimeters;
    case UNIT_MILLIMETERS:
        return across ? Max_X_Milimeters : Max_Y_Milimeters;
    default:
        return across ? Max_X_Inches : Max_Y_Inches;
    }
}

/* The text holds only digits, and a decimal point in any unit but
 * pixels. */
bool allowed_text(const char* text, int16_t unit) {
    const char* allowed = unit == UNIT_PIXELS ? "0123456789" : "0123456789.";
    for (const char* p = text; *p != '\0'; ++p)
        if (std::strchr(allowed, *p) == nullptr)
            return false;
    return true;
}

/* Inches and centimetres are decimal numbers, pixels and millimetres
 * whole ones (12.7 mm is taken as 12): the leading part that reads as
 * such, 0 when there is none. */
double parse_value(const char* text, int16_t unit) {
    if (unit == UNIT_INCHES || unit == UNIT_CENTIMETERS)
        return std::strtod(text, nullptr);
    long v = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p)
        v = v * 10 + (*p - '0');
    return static_cast<double>(v);
}

/* A value in the unit in 1/50 inch, truncated toward zero. */
int16_t to_bed(double v, int16_t unit) {
    double bed;
    switch (unit) {
    case UNIT_PIXELS:
        bed = v * 50.0 / xdpi;
        break;
    case UNIT_CENTIMETERS:
        bed = v * 19.685;
        break;
    case UNIT_MILLIMETERS:
        bed = v * 1.9685;
        break;
    default:
        bed = v * 50.0;
        break;
    }
    bed += BED_ROUNDING;
    if (bed > 32767.0)
        return 32767;
    return static_cast<int16_t>(bed);
}

/* Whether v may become the edge, given the left and top edges in the unit
 * as they are shown. */
bool in_range(int edge, double v, int16_t unit, int16_t xres, int16_t yres) {
    double l = to_unit(Rect.left, unit, xres);
    double t = to_unit(Rect.top, unit, yres);
    const bool whole = unit == UNIT_PIXELS || unit == UNIT_MILLIMETERS;
    if (whole) {
        l = static_cast<int>(l);
        t = static_cast<int>(t);
    }
    if (unit == UNIT_PIXELS && !(xdpi > 0.0f))
        return false;
    const double across = edge_limit(unit, true);
    const double down = edge_limit(unit, false);
    switch (edge) {
    case EDGE_LEFT:
        return v >= 0.0 && v <= across;
    case EDGE_TOP:
        return v >= 0.0 && v <= down;
    case EDGE_RIGHT:
        return (whole ? v >= l : v > l) && v <= across;
    default:
        return (unit == UNIT_CENTIMETERS ? v >= t : v > t) && v <= down;
    }
}

/* Takes the text of an edge box that has lost the focus: a good value
 * moves that edge of Rect (the box keeps the text as typed), anything
 * else beeps and shows Rect again. */
void take_edge(HWND hDlg, int edge) {
    char text[EDGE_TEXT_CHARS + 1];
    GetDlgItemText(hDlg, IDD_LEFT + edge, text, sizeof text);
    const auto* state = static_cast<const ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        Alert(hMainWnd, "Failed ScanState Lock");
        return;
    }
    xdpi = state->x_resolution;
    ydpi = state->y_resolution;
    GlobalUnlock(hScanState);
    const int16_t xres = whole_dpi(xdpi);
    const int16_t yres = whole_dpi(ydpi);

    const int16_t unit = scan_unit_in_use();
    const double v = parse_value(text, unit);
    if (!allowed_text(text, unit) || !in_range(edge, v, unit, xres, yres)) {
        show_area(hDlg, xres, yres);
        MessageBeep(0);
        return;
    }
    const int16_t bed = to_bed(v, unit);
    switch (edge) {
    case EDGE_LEFT:
        Rect.left = bed;
        break;
    case EDGE_TOP:
        Rect.top = bed;
        break;
    case EDGE_RIGHT:
        Rect.right = bed;
        break;
    default:
        Rect.bottom = bed;
        break;
    }
    if (hWndPopUp != 0)
        InvalidateRect(hWndPopUp, nullptr, TRUE);
    SetScanSize(hDlg, static_cast<int16_t>(Rect.right - Rect.left),
                static_cast<int16_t>(Rect.bottom - Rect.top), xres, yres, unit);
    edit_kludge = 0;
}

/* A notification of an edge box: a change marks the box; only a focus
 * loss right after one takes the value. */
void edge_notice(HWND hDlg, int edge, WORD code) {
    if (bButtonPushed != 0)
        return;
    int16_t* flag = update_flag(edge);
    if (code == EN_CHANGE)
        *flag = 1;
    if (code == EN_KILLFOCUS && edit_kludge == 1 && *flag != 0) {
        *flag = 0;
        take_edge(hDlg, edge);
        return;
    }
    edit_kludge = 1;
}

void init_dialog(HWND hDlg) {
    SetClassWord(hDlg, GCW_STYLE, static_cast<WORD>(GetClassWord(hDlg, GCW_STYLE) | CS_DBLCLKS));
    bButtonPushed = 0;
    edit_kludge = 1;
    leftUpdate = topUpdate = rightUpdate = bottomUpdate = 0;
    SetDlgItemText(hDlg, IDD_SCANNER, scanner_name);
    const int16_t unit = scan_unit_in_use();
    CheckRadioButton(hDlg, IDD_INCHES, IDD_MILLIMETERS, IDD_INCHES + unit);
    SetDlgItemText(hDlg, IDD_UNIT_NAME, scan_unit[unit]);
    show_area_from_state(hDlg);
    SetFocus(hDlg);
}

void choose_unit(HWND hDlg, int16_t unit) {
    bButtonPushed = 1;
    CheckRadioButton(hDlg, IDD_INCHES, IDD_MILLIMETERS, IDD_INCHES + unit);
    ScanData[SCANDATA_UNIT] = static_cast<BYTE>(unit);
    SetDlgItemText(hDlg, IDD_UNIT_NAME, scan_unit[unit]);
    show_area_from_state(hDlg);
    bButtonPushed = 0;
    /* The rulers follow the unit. */
    if (hWndPopUp != 0)
        InvalidateRect(hWndPopUp, nullptr, TRUE);
}

void options(HWND hDlg) {
    bButtonPushed = 1;
    DosDelete("image.pxf");
    ShowWindow(hDlg, SW_HIDE);
    OptionPush(hMainWnd);
    ShowWindow(hDlg, SW_SHOW);
    show_area_from_state(hDlg);
    bButtonPushed = 0;
}

void prescan(HWND hDlg) {
    DosDelete("prescan.tmp");
    bButtonPushed = 1;
    /* An area typed with its edges crossed is the area between them. */
    correct_position(&Rect);
    if (((Rect.right - Rect.left) & 1) != 0)
        --Rect.right;
    if (PreScanPush(hMainWnd, Rect.left, Rect.top, Rect.right, Rect.bottom) != 0) {
        static const int16_t open_only[] = {IDM_OPEN, 0};
        MenuItems(MENU_ENABLE, open_only);
    }
    EnableHardwareInput(TRUE);
    /* The area may have lost a column, and the prescan leaves ScanState at
     * its own resolution. */
    if (IsWindow(hDlg))
        show_area_from_state(hDlg);
    bButtonPushed = 0;
}

/* Cancel and Scan: the dialog and the scanning window go together. */
void close_scanning(HWND hDlg) {
    bButtonPushed = 1;
    DestroyWindow(hDlg);
    if (hWndPopUp != 0 && IsWindow(hWndPopUp))
        DestroyWindow(hWndPopUp);
    hWndPopUp = 0;
    hDlgModeless = 0;
}

void command(HWND hDlg, WPARAM id, WORD code) {
    static const int16_t scan_and_open[] = {IDM_SCAN, IDM_OPEN, 0};
    if (id >= IDD_LEFT && id <= IDD_BOTTOM) {
        edge_notice(hDlg, id - IDD_LEFT, code);
        return;
    }
    if (id >= IDD_INCHES && id <= IDD_MILLIMETERS) {
        choose_unit(hDlg, static_cast<int16_t>(id - IDD_INCHES));
        return;
    }
    switch (id) {
    case IDD_OPTIONS:
        options(hDlg);
        break;
    case IDD_PRESCAN:
        prescan(hDlg);
        break;
    case IDD_CANCEL:
        close_scanning(hDlg);
        MenuItems(MENU_ENABLE, scan_and_open);
        break;
    case IDD_SCAN:
        close_scanning(hDlg);
        correct_position(&Rect);
        if (ScanPush(hMainWnd, Rect.left, Rect.top, Rect.right, Rect.bottom) < 0)
            MenuItems(MENU_ENABLE, scan_and_open);
        break;
    default:
        break;
    }
}

} // namespace

int16_t scan_unit_in_use(void) {
    const BYTE unit = ScanData[SCANDATA_UNIT];
    return unit < UNIT_COUNT ? static_cast<int16_t>(unit) : static_cast<int16_t>(UNIT_INCHES);
}

void SetScanSize(HWND hDlg, int16_t width, int16_t height, int16_t xres, int16_t yres,
                 int16_t unit) {
    show(hDlg, IDD_SIZE_X, clamped(to_unit(width, unit, xres), shown_limit(unit, true, xres)),
         unit);
    show(hDlg, IDD_SIZE_Y, clamped(to_unit(height, unit, yres), shown_limit(unit, false, xres)),
         unit);
}

void SetOriginExtant(HWND hDlg, int16_t left, int16_t top, int16_t right, int16_t bottom,
                     int16_t xres, int16_t yres, int16_t unit) {
    /* Inch edges are shown as they are; the other units clamp the right
     * and bottom edges as they clamp the size. */
    const bool clamp = unit != UNIT_INCHES;
    const double r = to_unit(right, unit, xres);
    const double b = to_unit(bottom, unit, yres);
    show(hDlg, IDD_LEFT, to_unit(left, unit, xres), unit);
    show(hDlg, IDD_TOP, to_unit(top, unit, yres), unit);
    show(hDlg, IDD_RIGHT, clamp ? clamped(r, shown_limit(unit, true, xres)) : r, unit);
    show(hDlg, IDD_BOTTOM, clamp ? clamped(b, shown_limit(unit, false, xres)) : b, unit);
    /* The boxes show Rect now: nothing in them waits to be taken, and a
     * clamped or rounded edge is not read back over the true one. */
    leftUpdate = topUpdate = rightUpdate = bottomUpdate = 0;
}

void calc_position(POINT a, POINT b) {
    if (hDlgModeless == 0)
        return;
    const int16_t left = a.x < b.x ? a.x : b.x;
    const int16_t right = a.x < b.x ? b.x : a.x;
    const int16_t top = a.y < b.y ? a.y : b.y;
    const int16_t bottom = a.y < b.y ? b.y : a.y;
    const auto* state = static_cast<const ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        Alert(hMainWnd, "Failed ScanState Lock");
        return;
    }
    const int16_t xres = whole_dpi(state->x_resolution);
    const int16_t yres = whole_dpi(state->y_resolution);
    GlobalUnlock(hScanState);
    const int16_t unit = scan_unit_in_use();
    SetScanSize(hDlgModeless, static_cast<int16_t>(right - left),
                static_cast<int16_t>(bottom - top), xres, yres, unit);
    SetOriginExtant(hDlgModeless, left, top, right, bottom, xres, yres, unit);
}

BOOL ScanCntrlDialog(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        init_dialog(hDlg);
        return FALSE;
    case WM_COMMAND:
        command(hDlg, wParam, HIWORD(lParam));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        /* A double click does nothing here. */
        return TRUE;
    case WM_DESTROY:
        if (hDlgModeless == hDlg)
            hDlgModeless = 0;
        return FALSE;
    default:
        return FALSE;
    }
}
