/*
 * The prescan. The driver is initialised for mode 4 at 50 dots per inch
 * with gamma on and writes one level 0..63 per bed pixel into the open
 * "prescan.tmp"; the lines are then read back and painted into the bed
 * one bitmap row at a time, each but the last, without its last pixel,
 * one pixel in from the area's corner.
 */
#include "scan/prescan.h"

#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixora/sdvproc.h"
#include "render/dacs.h"
#include "render/edit_img.h"
#include "render/lin2plan.h"
#include "scan/scan.h"
#include "scan/scanpush.h"

const BYTE TRegs[8] = {0, 1, 2, 3, 4, 5, 6, 7};

uint16_t prescan_width = 0;
uint16_t prescan_lines = 0;

namespace {

/* The driver's mode for a prescan. */
#define SCAN_MODE_PRESCAN_DRV 4
#define PRESCAN_DPI 50.0
/* A line buffer holds at least this much (the driver's own lines are
 * wider than the data they carry). */
#define PRESCAN_MIN_BUFFER 256
#define PRESCAN_BUFFER_EXTRA 4
/* Levels 0..63 to the eight grays of a 16-colour display. */
#define LEVEL_TO_GRAY8_SHIFT 3

/* The blocks, the bitmap, its contexts and the file of one prescan,
 * released together whatever step failed. */
struct PrescanWork {
    HFILE fh = HFILE_ERROR;
    HDC bed_dc = 0;
    HDC mem_dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old_bitmap = 0;
};

void release(PrescanWork& w) {
    CleanProcResource(PID_PRESCAN);
    if (w.old_bitmap != 0)
        SelectObject(w.mem_dc, w.old_bitmap);
    if (w.bitmap != 0)
        DeleteObject(w.bitmap);
    if (w.mem_dc != 0)
        DeleteDC(w.mem_dc);
    if (w.bed_dc != 0)
        ReleaseDC(hWnd_ScanBed, w.bed_dc);
    if (w.fh != HFILE_ERROR)
        _lclose(w.fh);
    w = PrescanWork{};
}

int fail(PrescanWork& w) {
    release(w);
    return -1;
}

/* A block of the prescan, locked for its whole run; null when it cannot
 * be had. */
BYTE* prescan_block(uint32_t size) {
    const HGLOBAL h = AllocResMem(PID_PRESCAN, GHND, size);
    return h != 0 ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
}

/* Initialises the driver for the prescan of the area. Returns 0, or -1
 * when ScanState cannot be locked or the driver refuses. A library or
 * export that is missing is left to the transfer to report. */
int init_prescan(HWND hWnd, int16_t left, int16_t top, int16_t width, int16_t height) {
    const auto* state = static_cast<const ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return -1;
    const int16_t option = state->scan_option;
    GlobalUnlock(hScanState);
    if (LoadScanLibrary() == 0)
        return 0;
    const auto init =
        reinterpret_cast<SDV_InitScannerProc>(GetProcAddress(hScanLibrary, "SDV_InitScanner"));
    if (init == nullptr)
        return 0;
    return init(hWnd, left, top, width, height, 0, SCAN_MODE_PRESCAN_DRV, option, 1, PRESCAN_DPI,
                PRESCAN_DPI, 0, 0) < 0
               ? -1
               : 0;
}

} // namespace

uint16_t prescan_row_bytes(uint16_t width) {
    return static_cast<uint16_t>(((width + 7u) / 8u + 1u) & ~1u);
}

uint32_t prescan_line_room(uint16_t width) {
    uint32_t room = width < PRESCAN_MIN_BUFFER
                        ? PRESCAN_MIN_BUFFER
                        : static_cast<uint32_t>(width) + PRESCAN_BUFFER_EXTRA;
    /* The plane conversion reads 8 pixels for each byte of a plane row,
     * past the line's end; the 256-colour bitmap row is even. */
    const uint32_t planes_read = 8u * prescan_row_bytes(width);
    if (room < planes_read)
        room = planes_read;
    return room;
}

DWORD prescan_row(BYTE* line, BYTE* planes, uint16_t width, const BYTE** bits) {
    if (V_DEVICE != VDEV_OTHER) {
        *bits = line;
        return (width + 1u) & ~1u;
    }
    for (uint16_t i = 0; i < width; ++i)
        line[i] = static_cast<BYTE>(line[i] >> LEVEL_TO_GRAY8_SHIFT);
    const uint16_t rb = prescan_row_bytes(width);
    BytesTo3Plane(planes, line, width, 1, rb);
    *bits = planes;
    return 3u * rb;
}

void load_gray_palette(void) {
    if (V_DEVICE == VDEV_OTHER) {
        BYTE pal[PAL_BYTES] = {};
        std::memcpy(pal, Pal8, sizeof Pal8);
        SetAllDacs(pal, V_DEVICE, TRegs);
        return;
    }
    lpTmpPal = static_cast<BYTE*>(GlobalLock(hTmpPal));
    if (lpTmpPal == nullptr)
        return;
    for (int i = 0; i < 256; ++i)
        lpTmpPal[3 * i] = lpTmpPal[3 * i + 1] = lpTmpPal[3 * i + 2] = static_cast<BYTE>(i);
    SetAllDacs(lpTmpPal, V_DEVICE, TmpRegs);
    GlobalUnlock(hTmpPal);
    lpTmpPal = nullptr;
}

int DoPreScan(HWND hWnd, int16_t left, int16_t top, int16_t width, int16_t height) {
    bPrescan = 0;
    if (hWnd_ScanBed == 0 || !IsWindow(hWnd_ScanBed))
        return -1;
    InvalidateRect(hWnd_ScanBed, nullptr, TRUE);

    width = static_cast<int16_t>(width & ~1);
    if (init_prescan(hWnd, left, top, width, height) != 0)
        return -1;
    /* At 50 dots per inch the driver's size is the area's in bed
     * pixels. */
    const auto* state = static_cast<const ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return -1;
    const uint16_t w = state->width;
    const uint16_t h = state->height;
    GlobalUnlock(hScanState);

    load_gray_palette();

    PrescanWork work;
    work.fh = _lcreat("PRESCAN.TMP", 0);
    if (work.fh == HFILE_ERROR)
        return -1;

    const uint32_t room = prescan_line_room(w);
    BYTE* line = prescan_block(room);
    BYTE* planes = line != nullptr ? prescan_block(room) : nullptr;
    if (planes == nullptr)
        return fail(work);

    work.bed_dc = GetDC(hWnd_ScanBed);
    work.mem_dc = work.bed_dc != 0 ? CreateCompatibleDC(work.bed_dc) : 0;
    work.bitmap = work.mem_dc != 0 ? CreateCompatibleBitmap(work.bed_dc, w, 1) : 0;
    work.old_bitmap = work.bitmap != 0 ? SelectObject(work.mem_dc, work.bitmap) : 0;
    if (work.old_bitmap == 0)
        return fail(work);

    if (LoadScanLibrary() == 0) {
        Alert(hWnd, "Prescan failed open Lib");
        return fail(work);
    }
    const auto prescan =
        reinterpret_cast<SDV_PreScanToFileProc>(GetProcAddress(hScanLibrary, "SDV_PreScanToFile"));
    if (prescan == nullptr) {
        Alert(hWnd, "Prescan failed getproc");
        return fail(work);
    }
    if (prescan(static_cast<int16_t>(work.fh), reinterpret_cast<LPCSTR>(line),
                static_cast<int16_t>(w), static_cast<int16_t>(h)) < 0)
        return fail(work);

    /* A scanner that gives fewer lines than asked for (an area of odd
     * height is scanned in whole steps of two lines) leaves a shorter
     * file: as many lines as it holds are read and painted. */
    const LONG size = _llseek(work.fh, 0, 2);
    if (size < 0 || _llseek(work.fh, 0, 0) != 0) {
        Alert(hWnd, "Prescan FAILED read file");
        return fail(work);
    }
    uint16_t lines = h;
    if (w == 0)
        lines = 0;
    else if (static_cast<uint32_t>(size) / w < lines)
        lines = static_cast<uint16_t>(static_cast<uint32_t>(size) / w);

    for (uint16_t y = 0; y < lines; ++y) {
        if (_lread(work.fh, line, w) != w) {
            Alert(hWnd, "Prescan FAILED read file");
            return fail(work);
        }
        if (y + 1 == lines)
            break;
        const BYTE* bits = nullptr;
        const DWORD count = prescan_row(line, planes, w, &bits);
        if (SetBitmapBits(work.bitmap, count, bits) == 0)
            return fail(work);
        BitBlt(work.bed_dc, left + 1, top + 1 + y, w - 1, 1, work.mem_dc, 0, 0, SRCCOPY);
    }

    prescan_width = w;
    prescan_lines = lines;
    release(work);
    return 0;
}
