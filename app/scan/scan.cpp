/*
 * The scanning window "Scan Control": a picture of the scanner's bed at
 * 50 pixels per inch in black frames, a ruler along its top and its left
 * side, and the modeless scan control dialog beside it. While the window
 * exists Open, Scan, Save, Save As and Close are grayed.
 */
#include "scan/scan.h"

#include <cstdio>
#include <cstring>

#include "core/menu_items.h"
#include "core/pixapp.h"
#include "pixora/scanrec.h"
#include "render/dacs.h"
#include "render/lin2plan.h"
#include "res/rule.h"
#include "scan/scntrl.h"

int16_t bPrescan = 0;
RECT rcPrescan = {0, 0, 0, 0};

HWND hWnd_ScanBed = 0;
HWND hWnd_RuleX = 0;
HWND hWnd_RuleY = 0;

namespace {

/* The scanning window in dialog units. */
#define SCANWIN_WIDTH_DU 320
#define SCANWIN_HEIGHT_DU 235

/* The rulers show the first inches of their scale, drawn at 25 pixels per
 * inch, stretched to about 50. */
#define RULE_X_SHOWN 106
#define RULE_X_STRETCHED 211
#define RULE_Y_SHOWN 164
#define RULE_Y_STRETCHED 326

/* A ruler bitmap's pixels, and its three planes on a 16-colour display;
 * the conversion reads up to a plane row of pixels past the last line. */
#define RULE_MAX_PIXELS                                                                            \
    (RULE_X_WIDTH * RULE_X_HEIGHT > RULE_Y_WIDTH * RULE_Y_HEIGHT ? RULE_X_WIDTH * RULE_X_HEIGHT    \
                                                                 : RULE_Y_WIDTH * RULE_Y_HEIGHT)
#define RULE_BUFFER_SIZE (2 * RULE_MAX_PIXELS)
BYTE rule_pixels[RULE_BUFFER_SIZE];
BYTE rule_planes[RULE_BUFFER_SIZE];

struct ChildWindow {
    const char* class_name;
    DWORD style;
    int16_t x, y, width, height;
    WORD id;
    HWND* handle;
};

const ChildWindow children[] = {
    {"Static", SS_BLACKFRAME, 18, 16, 202, 322, 100, nullptr},
    {"Static", SS_BLACKFRAME, 18, 0, 212, 16, 101, nullptr},
    {"Static", SS_BLACKFRAME, 0, 16, 18, 322, 102, nullptr},
    {"Static", SS_BLACKFRAME, 0, 0, 18, 16, 110, nullptr},
    {"ScanBed", 0, 19, 17, 200, 320, 1, &hWnd_ScanBed},
    {"RuleX", 0, 19, 0, 276, 16, 1, &hWnd_RuleX},
    {"RuleY", 0, 1, 17, 18, 426, 1, &hWnd_RuleY},
};

WORD get_word(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}

/* The scale of the unit in use: centimetres and millimetres their own,
 * inches and pixels the inch scale. */
LPCSTR rule_name(bool across) {
    switch (scan_unit_in_use()) {
    case UNIT_CENTIMETERS:
        return across ? "CMXSCALE" : "CMYSCALE";
    case UNIT_MILLIMETERS:
        return across ? "MMXSCALE" : "MMYSCALE";
    default:
        return across ? "INXSCALE" : "INYSCALE";
    }
}

void paint_ruler(HWND hWnd, bool across) {
    PAINTSTRUCT ps;
    const HDC hDC = BeginPaint(hWnd, &ps);
    HBITMAP bitmap = 0;
    if (hDC != 0 && read_bitmap(hDC, rule_name(across), &bitmap) == 0) {
        const HDC mem = CreateCompatibleDC(hDC);
        const HGDIOBJ old = mem != 0 ? SelectObject(mem, bitmap) : 0;
        if (old != 0) {
            if (across)
                StretchBlt(hDC, 0, 0, RULE_X_STRETCHED, RULE_X_HEIGHT, mem, 0, 0, RULE_X_SHOWN,
                           RULE_X_HEIGHT, SRCCOPY);
            else
                StretchBlt(hDC, 0, 0, RULE_Y_WIDTH, RULE_Y_STRETCHED, mem, 0, 0, RULE_Y_WIDTH,
                           RULE_Y_SHOWN, SRCCOPY);
            SelectObject(mem, old);
        }
        if (mem != 0)
            DeleteDC(mem);
        DeleteObject(bitmap);
    }
    EndPaint(hWnd, &ps);
}

LRESULT ruler_proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, bool across) {
    switch (message) {
    case WM_CREATE:
        InvalidateRect(hWnd, nullptr, TRUE);
        UpdateWindow(hWnd);
        return 0;
    case WM_PAINT:
        paint_ruler(hWnd, across);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

/* A bed dimension from the scanner's description, taken only when it is
 * a size at all. */
double bed_inches(float v, double fallback) {
    return v > 0.0f && v < 100.0f ? static_cast<double>(v) : fallback;
}

/* The bed in every unit of the dialog, from ScanInfo. */
void compute_bed_limits(void) {
    const auto* info = static_cast<const ScanInfoRec*>(GlobalLock(hSINFO));
    if (info == nullptr) {
        std::snprintf(send_buf, sizeof send_buf, "FAIL:ScanInfo(%p) LOCK(%d)",
                      static_cast<const void*>(info), hSINFO);
        return;
    }
    Max_X_Inches = bed_inches(info->bed_width, Max_X_Inches);
    Max_Y_Inches = bed_inches(info->bed_length, Max_Y_Inches);
    const int16_t max_dpi = info->max_xdpi;
    GlobalUnlock(hSINFO);
    Max_X_Centimeters = Max_X_Inches * 2.54;
    Max_Y_Centimeters = Max_Y_Inches * 2.54;
    Max_X_Milimeters = Max_X_Inches * 25.4;
    Max_Y_Milimeters = Max_Y_Inches * 25.4;
    Max_X_Pixels = max_dpi * Max_X_Inches;
    Max_Y_Pixels = max_dpi * Max_Y_Inches;
}

void load_startup_palette(void) {
    lpPrePal = static_cast<BYTE*>(GlobalLock(hPrePal));
    if (lpPrePal == nullptr)
        return;
    SetAllDacs(lpPrePal, V_DEVICE, PreRegs);
    GlobalUnlock(hPrePal);
    lpPrePal = nullptr;
}

const int16_t scanning_grays[] = {IDM_OPEN, IDM_SCAN, IDM_SAVE, IDM_SAVEAS, IDM_CLOSE, 0};
const int16_t scan_and_open[] = {IDM_SCAN, IDM_OPEN, 0};

LRESULT create_scanning(HWND hWnd) {
    hWndPopUp = hWnd;
    if (image_active != 0)
        return 0;
    MenuItems(MENU_GRAY, scanning_grays);
    compute_bed_limits();
    Create_Children(hWnd);
    ShowWindow(hWnd, SW_SHOW);
    UpdateWindow(hWnd);
    const HWND dlg = CreateDialog(hInst, "SCANCONTROL", hWnd, ScanCntrlDialog);
    if (dlg == 0) {
        /* Without its dialog the window could not be closed again. */
        MenuItems(MENU_ENABLE, scan_and_open);
        hWndPopUp = 0;
        return -1;
    }
    hDlgModeless = dlg;
    SetFocus(dlg);
    SetActiveWindow(dlg);
    return 0;
}

void destroy_scanning(HWND hWnd) {
    /* The dialog belongs to this window and goes with it. */
    if (hDlgModeless != 0 && IsWindow(hDlgModeless))
        DestroyWindow(hDlgModeless);
    hDlgModeless = 0;
    load_startup_palette();
    if (hWndPopUp == hWnd)
        hWndPopUp = 0;
    hWnd_ScanBed = hWnd_RuleX = hWnd_RuleY = 0;
}

} // namespace

HWND Scan_Control(HWND parent) {
    if (image_active != 0)
        return 0;
    if (hWndPopUp != 0 && IsWindow(hWndPopUp))
        return hWndPopUp;
    hWndPopUp =
        CreateWindow("Scanning", "Scan Control", WS_CHILD | WS_BORDER, 0, 0,
                     static_cast<int>(xChar * SCANWIN_WIDTH_DU),
                     static_cast<int>(yChar * SCANWIN_HEIGHT_DU), parent, 0, hInst, nullptr);
    return hWndPopUp;
}

LRESULT ScanWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return create_scanning(hWnd);
    case WM_DESTROY:
        destroy_scanning(hWnd);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

int Create_Children(HWND hWnd) {
    int result = 0;
    for (const ChildWindow& c : children) {
        const HWND child = CreateWindow(c.class_name, "", WS_CHILD | WS_VISIBLE | c.style, c.x, c.y,
                                        c.width, c.height, hWnd, c.id, hInst, nullptr);
        if (child == 0)
            result = -1;
        if (c.handle != nullptr)
            *c.handle = child;
    }
    return result;
}

LRESULT RuleXWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ruler_proc(hWnd, message, wParam, lParam, true);
}

LRESULT RuleYWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ruler_proc(hWnd, message, wParam, lParam, false);
}

int read_bitmap(HDC hDC, LPCSTR name, HBITMAP* result) {
    *result = 0;
    const PixResource* res = PixFindResource(hInst, "RULE", name);
    if (res == nullptr || res->data == nullptr || res->size < RULE_HDR_SIZE)
        return -1;
    const auto* p = static_cast<const BYTE*>(res->data);
    const WORD width = get_word(p + 4);
    const WORD height = get_word(p + 6);
    const WORD row = get_word(p + 8);
    if (get_word(p) != RULE_TYPE || p[10] != 1 || p[11] != 8 || width == 0 || height == 0 ||
        row < width || static_cast<DWORD>(row) * height > res->size - RULE_HDR_SIZE ||
        static_cast<DWORD>(width) * height > RULE_MAX_PIXELS)
        return -1;

    const HBITMAP bitmap = CreateCompatibleBitmap(hDC, width, height);
    BITMAP bm{};
    if (bitmap == 0)
        return -1;
    GetObject(bitmap, sizeof bm, &bm);
    const DWORD stride = static_cast<DWORD>(bm.bmWidthBytes);
    const BYTE* pixels = p + RULE_HDR_SIZE;
    LONG done = 0;
    if (V_DEVICE == VDEV_OTHER) {
        /* Three planes of the pixels' low bits; the conversion reads a
         * plane row's worth of pixels from where each line starts. */
        const DWORD need = static_cast<DWORD>(width) * (height - 1u) + 8u * stride;
        if (stride > 0 && need <= sizeof rule_pixels &&
            3u * stride * height <= sizeof rule_planes) {
            std::memset(rule_pixels, 0, need);
            for (WORD y = 0; y < height; ++y)
                std::memcpy(rule_pixels + static_cast<size_t>(y) * width,
                            pixels + static_cast<size_t>(y) * row, width);
            BytesTo3Plane(rule_planes, rule_pixels, width, height, static_cast<uint16_t>(stride));
            done = SetBitmapBits(bitmap, 3u * stride * height, rule_planes);
        }
    } else if (stride >= width && stride * height <= sizeof rule_pixels) {
        std::memset(rule_pixels, 0, stride * height);
        for (WORD y = 0; y < height; ++y)
            std::memcpy(rule_pixels + static_cast<size_t>(y) * stride,
                        pixels + static_cast<size_t>(y) * row, width);
        done = SetBitmapBits(bitmap, stride * height, rule_pixels);
    }
    if (done == 0) {
        DeleteObject(bitmap);
        return -1;
    }
    *result = bitmap;
    return 0;
}
