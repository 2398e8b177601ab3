/*
 * The scan bed: one pixel per 1/50 inch. A repaint draws the last prescan
 * from "prescan.tmp" with the gray palette and then the outline of the
 * selection; the left button drags the selection, held to the bed.
 */
#include "scan/scanbed.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "pixora/resman.h"
#include "scan/prescan.h"
#include "scan/rtools.h"
#include "scan/scan.h"
#include "scan/scntrl.h"
#include "scan/select.h"

int16_t bTrack = 0;
int16_t Shape = SL_BOX;

namespace {

#define MSG_GLOBAL_ALLOC 200
#define MSG_COMPAT_DC 217
#define MSG_BITMAP_ALLOC 218
#define MSG_SELECT_OBJECT 219
#define MSG_SET_BITMAP_BITS 220
#define MSG_READ_TEMP 238
#define MSG_OPEN_PRESCAN 275

/* Where a moving mouse is held before the bed's own limits: the rulers'
 * extent. */
#define TRACK_MAX_X 275
#define TRACK_MAX_Y 425

/* The bed's right or bottom edge in bed pixels. */
int16_t bed_limit(double inches) {
    const double v = inches * 50.0;
    return v > 0.0 && v < 32767.0 ? static_cast<int16_t>(v) : 0;
}

POINT held_to_bed(POINT pt) {
    const int16_t bx = bed_limit(Max_X_Inches);
    const int16_t by = bed_limit(Max_Y_Inches);
    if (pt.x > bx)
        pt.x = bx;
    if (pt.y > by)
        pt.y = by;
    return pt;
}

POINT held_while_moving(POINT pt) {
    if (pt.x < 0)
        pt.x = 0;
    if (pt.x > TRACK_MAX_X)
        pt.x = TRACK_MAX_X;
    if (pt.y < 0)
        pt.y = 0;
    if (pt.y > TRACK_MAX_Y)
        pt.y = TRACK_MAX_Y;
    return held_to_bed(pt);
}

void show_selection(void) {
    calc_position(POINT{Rect.left, Rect.top}, POINT{Rect.right, Rect.bottom});
}

/* A block of the repaint, locked while it paints; null when it cannot be
 * had. */
BYTE* bed_block(uint32_t size) {
    const HGLOBAL h = AllocResMem(PID_SCANBED, GHND, size);
    return h != 0 ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
}

/* "Prescan.tmp" in the start-up directory, opened for reading without
 * changing the current directory. */
HFILE open_prescan_file(void) {
    char path[PIX_PATH_MAX + 16];
    const size_t n = std::strlen(PreTmpPath);
    const char* sep = n > 0 && PreTmpPath[n - 1] == '\\' ? "" : "\\";
    OFSTRUCT of;
    if (n > 0 && std::snprintf(path, sizeof path, "%s%sPrescan.tmp", PreTmpPath, sep) <
                     static_cast<int>(sizeof path))
        return OpenFile(path, &of, OF_READ);
    return OpenFile("Prescan.tmp", &of, OF_READ);
}

/* Paints the last prescan into the bed. Returns false when its file
 * cannot be opened (the selection is then not drawn either). A file that
 * cannot be opened or read in full no longer holds a prescan. */
bool paint_prescan(HDC hDC) {
    GlobalCompact(0);
    load_gray_palette();
    const HFILE fh = open_prescan_file();
    if (fh == HFILE_ERROR) {
        bPrescan = 0;
        AlertR(MSG_OPEN_PRESCAN);
        return false;
    }
    const int width = rcPrescan.right - rcPrescan.left;
    const int lines = rcPrescan.bottom - rcPrescan.top;
    if (width <= 0 || lines <= 0) {
        _lclose(fh);
        return true;
    }
    const uint16_t w = static_cast<uint16_t>(width);
    const uint32_t room = prescan_line_room(w);
    BYTE* line = bed_block(room);
    BYTE* planes = nullptr;
    if (line != nullptr && V_DEVICE == VDEV_OTHER)
        planes = bed_block(3u * prescan_row_bytes(w));
    HDC mem = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
    if (line == nullptr || (V_DEVICE == VDEV_OTHER && planes == nullptr)) {
        AlertR(MSG_GLOBAL_ALLOC);
    } else if ((mem = CreateCompatibleDC(hDC)) == 0) {
        AlertR(MSG_COMPAT_DC);
    } else if ((bitmap = CreateCompatibleBitmap(hDC, w, 1)) == 0) {
        AlertR(MSG_BITMAP_ALLOC);
    } else if ((old = SelectObject(mem, bitmap)) == 0) {
        AlertR(MSG_SELECT_OBJECT);
    } else {
        for (int y = 0; y < lines; ++y) {
            if (_lread(fh, line, w) != w) {
                bPrescan = 0;
                AlertR(MSG_READ_TEMP);
                break;
            }
            const BYTE* bits = nullptr;
            const DWORD count = prescan_row(line, planes, w, &bits);
            if (SetBitmapBits(bitmap, count, bits) == 0) {
                AlertR(MSG_SET_BITMAP_BITS);
                break;
            }
            BitBlt(hDC, rcPrescan.left + 1, rcPrescan.top + 1 + y, w - 1, 1, mem, 0, 0, SRCCOPY);
        }
    }
    CleanProcResource(PID_SCANBED);
    if (old != 0)
        SelectObject(mem, old);
    if (bitmap != 0)
        DeleteObject(bitmap);
    if (mem != 0)
        DeleteDC(mem);
    _lclose(fh);
    return true;
}

void paint_bed(HWND hWnd) {
    PAINTSTRUCT ps;
    const HDC hDC = BeginPaint(hWnd, &ps);
    if (hDC == 0)
        return;
    if (bPrescan == 0 || paint_prescan(hDC)) {
        EraseSelection(hDC, &Rect, Shape);
        SetSelection(hDC, &Rect, Shape);
    }
    EndPaint(hWnd, &ps);
}

void button_down(HWND hWnd, WPARAM keys, LPARAM lParam) {
    bTrack = 1;
    const POINT pt = held_to_bed(MAKEPOINT(lParam));
    const int16_t flags = static_cast<int16_t>(Shape | ((keys & MK_SHIFT) != 0 ? SL_EXTEND : 0));
    StartSelection(hWnd, pt, &Rect, flags);
    show_selection();
}

void mouse_move(HWND hWnd, LPARAM lParam) {
    if (bTrack != 1)
        return;
    UpdateSelection(hWnd, held_while_moving(MAKEPOINT(lParam)), &Rect, Shape);
    show_selection();
}

void button_up(HWND hWnd, LPARAM lParam) {
    if (bTrack != 1)
        return;
    bTrack = 0;
    const POINT pt = held_while_moving(MAKEPOINT(lParam));
    /* A release away from the last move shows the outline where it ends,
     * so that the outline on the bed stays that of Rect. */
    if (pt.x != Rect.right || pt.y != Rect.bottom)
        UpdateSelection(hWnd, pt, &Rect, Shape);
    EndSelection(pt, &Rect);
    show_selection();
    correct_position(&Rect);
}

} // namespace

LRESULT ScanBedWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        InvalidateRect(hWnd, nullptr, TRUE);
        UpdateWindow(hWnd);
        return 0;
    case WM_PAINT:
        paint_bed(hWnd);
        return 0;
    case WM_LBUTTONDOWN:
        button_down(hWnd, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        mouse_move(hWnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        button_up(hWnd, lParam);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}
