/*
 * The full scan. The driver is reached only through its exports, each
 * looked up by name when it is needed; the library, once loaded, stays
 * loaded until the program ends.
 */
#include "scan/scanpush.h"

#include <cstdio>
#include <cstring>

#include "core/menu_items.h"
#include "core/message.h"
#include "core/msgwnd.h"
#include "core/paranoid.h"
#include "core/pixapp.h"
#include "image/create.h"
#include "image/udg.h"
#include "pixora/pxfrec.h"
#include "pixora/scanrec.h"
#include "pixora/sdvproc.h"
#include "render/edit_img.h"
#include "render/prep.h"
#include "render/progress.h"
#include "render/render.h"
#include "render/rendg.h"
#include "render/rendog.h"

// Runs a full scan from the selected rectangle to a rendered image. ScanPush leads: it asks the
// user, sizes the scan from the rectangle and the resolutions, checks disk space, loads the driver
// library, then hands over to scan_and_render. That step has the driver write the raw file, reads
// its dimensions back through GetFileParams, and renders or copies the pixels into the second
// file. Settings and dimensions pass between the steps through the global block hScanState, which
// each function locks for itself. The order matters: the library must be loaded before Scan_It,
// and GetFileParams must run before TmpToScan.
char FileName[PIX_PATH_MAX];

namespace {

const char RAW_SCAN[] = "image.pxf";
const char RENDERED_SCAN[] = "scan.pxf";

/* The raw pixels are copied through a buffer of this many bytes. */
#define TMP_LINE_SIZE 3000

const int16_t SCAN_AND_OPEN[] = {IDM_SCAN, IDM_OPEN, 0};

ScanStateRec* lock_state(void) {
    return static_cast<ScanStateRec*>(GlobalLock(hScanState));
}

/* The "Scan Status" window of the rendering, closed with its text. */
void close_status_window(void) {
    // Both handles are cleared, so calling this with no window open does nothing.
    if (hWnd_MSG != 0)
        DestroyWindow(hWnd_MSG);
    hWnd_MSG = 0;
    hWnd_Message = 0;
}

/* "C:\dir\SCAN.PXF" for the rendered scan in the current directory. */
void set_open_name(void) {
    // Kept 16 bytes short of a full path so that the drive prefix, a separator, the file name and
    // the terminator still fit in OpenName.
    char dir[PIX_PATH_MAX - 16];
    if (DosGetCurDir(0, dir, sizeof dir) != 0)
        dir[0] = '\0';
    const size_t n = std::strlen(dir);
    const char* sep = (n > 0 && dir[n - 1] == '\\') ? "" : "\\";
    // DosGetDrive counts from 0 for A, so drive 2 with directory "SCANS" gives
    // "C:\SCANS\SCAN.PXF". In the root, dir is empty and no second separator is added:
    // "C:\SCAN.PXF".
    std::snprintf(OpenName, sizeof OpenName, "%c:\\%s%s%s", 'A' + DosGetDrive(), dir,
                  n > 0 ? sep : "", "SCAN.PXF");
}

/* The mode's transfer and render, from the created "scan.pxf" on. The
 * rendered file is closed by its renderer (or UpdatePXfFile) once the
 * transfer has run. Returns the renderer's result, or -1 when the scan
 * did not get that far (after a message). */
int scan_and_render(HWND hWnd, int16_t mode, int16_t dither, int16_t left, int16_t top,
                    int16_t right, int16_t bottom, SDV_ScanToFileProc scan_to_file, uint16_t* width,
                    uint16_t* height) {
    // From here on this function owns the handle, and each failure before a renderer takes it over
    // has to close it.
    const HFILE rendered = CreatePXfFile(RENDERED_SCAN, mode);
    if (rendered == HFILE_ERROR) {
        AlertR(282);
        return -1;
    }
    int ready;
    if (mode == SCAN_MODE_OPTGRAY) {
        /* The driver is initialised for a colour scan; it then finds mode
         * 2 and delivers the colour raw file that this mode renders. */
        ScanStateRec* state = lock_state();
        if (state == nullptr) {
            AlertR(277);
            ready = -1;
        } else {
            state->scan_mode = SCAN_MODE_COLOR;
            ready = Scan_It(hWnd, left, top, right, bottom);
            // Put back whether or not Scan_It succeeded; otherwise the next scan would start in
            // colour mode.
            state->scan_mode = SCAN_MODE_OPTGRAY;
            GlobalUnlock(hScanState);
        }
    } else {
        ready = Scan_It(hWnd, left, top, right, bottom);
        // For gray without the colour detour and for black and white, the size held in ScanState
        // after initialisation replaces the one computed from the rectangle. ScanPush uses it for
        // its second disk check.
        if (ready == 0 && mode != SCAN_MODE_COLOR) {
            const ScanStateRec* state = lock_state();
            if (state == nullptr) {
                AlertR(277);
                ready = -1;
            } else {
                *width = state->width;
                *height = state->height;
                GlobalUnlock(hScanState);
            }
        }
    }
    // The transfer runs only when initialisation succeeded, and message 283 is kept for a transfer
    // that failed.
    if (ready != 0 || scan_to_file(FileName) < 0) {
        if (ready == 0)
            AlertR(283);
        _lclose(rendered);
        return -1;
    }

    Message_Control(hWnd);
    const HFILE raw = GetFileParams(FileName);
    if (raw == HFILE_ERROR) {
        Alert(hWnd, "Unable to read image.pxf");
        _lclose(rendered);
        return -1;
    }
    int result;
    // The raw handle is closed below in every case. The rendered one is not: TmpToScan leaves it
    // open, so the copying branch closes it itself on failure and leaves it to UpdatePXfFile on
    // success.
    if (mode == SCAN_MODE_COLOR)
        result = RenderColor(rendered, raw);
    else if (mode == SCAN_MODE_OPTGRAY)
        result = RenderOptGray(rendered, raw);
    else if (mode == SCAN_MODE_GRAY && dither != 0)
        result = RenderGray(rendered, raw);
    else if (TmpToScan(raw, rendered) != 0) {
        _lclose(rendered);
        result = -1;
    } else
        result = UpdatePXfFile(rendered);
    _lclose(raw);
    return result;
}

} // namespace

int LoadScanLibrary(void) {
    if (hScanLibrary == 0) {
        const HINSTANCE lib = LoadLibrary(sdv);
        // LoadLibrary reports errors as values below 32. The global is set only on success, so a
        // failed load is tried again at the next scan.
        if (lib < 32)
            return 0;
        hScanLibrary = lib;
    }
    return 1;
}

int IsDiskSpace(int16_t scan_mode, uint16_t width, uint16_t height) {
    DOSDISKFREE df;
    uint32_t have = 0;
    // When the query fails, have stays 0 and the scan is refused, since need is at least 128.
    if (DosGetDiskFree(0, &df) == 0)
        have =
            static_cast<uint32_t>(df.avail_clusters) * df.sectors_per_cluster * df.bytes_per_sector;
    /* Colour keeps three bytes a pixel in the raw file and one in the
     * rendered one; every other mode one byte in each. */
    const long pixels = static_cast<long>(width) * height;
    // A colour scan of 800 by 1280 has 1,024,000 pixels and needs 4,096,128 bytes.
    const long need = (scan_mode == SCAN_MODE_COLOR ? 4 * pixels : pixels) + 128;
    if (static_cast<long>(have) < need) {
        std::snprintf(str, sizeof str, "DISK: Need %ld bytes Have %ld bytes free", need,
                      static_cast<long>(have));
        Alert(hMainWnd, str);
        return -1;
    }
    return 0;
}

int Scan_It(HWND hWnd, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const ScanStateRec* state = lock_state();
    if (state == nullptr) {
        AlertR(274);
        return -1;
    }
    const auto init =
        reinterpret_cast<SDV_InitScannerProc>(GetProcAddress(hScanLibrary, "SDV_InitScanner"));
    if (init == nullptr) {
        GlobalUnlock(hScanState);
        return -1;
    }
    // The driver takes an origin and a size, not two corners: edges 100 and 300 go in as left 100,
    // width 200.
    const int16_t result = init(hWnd, left, top, static_cast<int16_t>(right - left),
                                static_cast<int16_t>(bottom - top), 0, state->scan_mode,
                                state->scan_option, state->gamma, state->x_resolution,
                                state->y_resolution, static_cast<int8_t>(ScanData[SCANDATA_INIT_A]),
                                static_cast<int8_t>(ScanData[SCANDATA_INIT_B]));
    GlobalUnlock(hScanState);
    if (result == -1)
        return -1;
    SetCursor(hSaveCursor);
    return 0;
}

HFILE GetFileParams(LPCSTR path) {
    OFSTRUCT of;
    const HFILE fh = OpenFile(path, &of, OF_READWRITE);
    if (fh == HFILE_ERROR)
        return HFILE_ERROR;
    ImgDescTableRec desc;
    ScanStateRec* state = lock_state();
    // The tests run in this order so that a failed lock skips the file access; the cleanup then
    // unlocks only what was locked.
    if (state == nullptr || _llseek(fh, PXF_DESC_POS, 0) != PXF_DESC_POS ||
        _lread(fh, &desc, sizeof desc) != sizeof desc) {
        if (state != nullptr)
            GlobalUnlock(hScanState);
        _lclose(fh);
        return HFILE_ERROR;
    }
    state->width = desc.width;
    state->height = desc.height;
    GlobalUnlock(hScanState);
    return fh;
}

// Relies on the size GetFileParams stored, one byte per pixel. Neither handle is closed here, and
// a failure can leave the target partly written.
int TmpToScan(HFILE source, HFILE target) {
    const ScanStateRec* state = lock_state();
    if (state == nullptr)
        return -1;
    const uint16_t width = state->width;
    const uint16_t height = state->height;
    GlobalUnlock(hScanState);

    static BYTE tmp_line[TMP_LINE_SIZE];
    if (_llseek(source, PXF_DATA_POS, 0) != PXF_DATA_POS ||
        _llseek(target, PXF_DATA_POS, 0) != PXF_DATA_POS)
        return -1;
    /* A line wider than the buffer is copied in pieces. */
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t done = 0; done < width;) {
            // A line of 7000 pixels goes through as 3000, 3000 and 1000 bytes.
            const UINT n =
                static_cast<UINT>(width - done < TMP_LINE_SIZE ? width - done : TMP_LINE_SIZE);
            if (_lread(source, tmp_line, n) != n || _lwrite(target, tmp_line, n) != n)
                return -1;
            done += n;
        }
    }
    return 0;
}

int ScanPush(HWND hWnd, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ParanoiaAttack();
    // Set anew for each scan, because the file dialogs may have left another name in the buffer.
    std::snprintf(FileName, sizeof FileName, "%s", RAW_SCAN);

    if (MessageBox(hWnd, "Continue with scan?", "Scan", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        // The scan dialog enables these items only for a negative result, so declining, which
        // returns 2, has to do it here.
        MenuItems(MENU_ENABLE, SCAN_AND_OPEN);
        return 2;
    }

    const ScanStateRec* state = lock_state();
    if (state == nullptr) {
        AlertR(277);
        return -1;
    }
    // Copied out so the block can be unlocked before the long steps.
    const int16_t mode = state->scan_mode;
    const int16_t dither = state->dither;
    const int16_t levels = state->levels;
    /* The integer part first: a rectangle whose edges cross must not make
     * the conversion to 16 bits undefined. */
    uint16_t width =
        static_cast<uint16_t>(static_cast<long>((right - left) * state->x_resolution / 50.0));
    uint16_t height =
        static_cast<uint16_t>(static_cast<long>((bottom - top) * state->y_resolution / 50.0));
    GlobalUnlock(hScanState);

    PrepareScanRender(mode, dither, levels);
    if (IsDiskSpace(mode, width, height) != 0)
        return -1;
    if (LoadScanLibrary() == 0) {
        AlertR(206);
        return -1;
    }
    // Looked up before any file is created or the scanner is started.
    const auto scan_to_file =
        reinterpret_cast<SDV_ScanToFileProc>(GetProcAddress(hScanLibrary, "SDV_ScanToFile"));
    if (scan_to_file == nullptr) {
        AlertR(205);
        return -1;
    }

    const int rendered = scan_and_render(hWnd, mode, dither, left, top, right, bottom, scan_to_file,
                                         &width, &height);
    if (rendered != 0) {
        MenuItems(MENU_ENABLE, SCAN_AND_OPEN);
        close_status_window();
        return -1;
    }
    close_status_window();

    // The block stays locked from here to the end, so every return below must unlock it.
    const ScanStateRec* done = lock_state();
    if (done == nullptr) {
        AlertR(277);
        return -1;
    }
    OFSTRUCT of;
    if (done->display == 0) {
        // Opened and closed at once, just to learn that the file can be opened before Save As is
        // offered.
        fi = OpenFile(RENDERED_SCAN, &of, OF_READWRITE);
        if (fi == HFILE_ERROR) {
            fi = 0;
            AlertR(278);
            GlobalUnlock(hScanState);
            return -1;
        }
        _lclose(fi);
        /* Save As saves the image that OpenName names. */
        set_open_name();
        bSaveEnabled = 1;
        MenuItems(MENU_ENABLE, SCAN_AND_OPEN);
        // SendMessage returns only after the command has been handled, so OpenName and
        // bSaveEnabled must be set before it.
        SendMessage(hWnd, WM_COMMAND, IDM_SAVEAS, 0);
        GlobalUnlock(hScanState);
        return 0;
    }

    if (IsDiskSpace(mode, width, height) != 0) {
        GlobalUnlock(hScanState);
        return -1;
    }
    fi = OpenFile(RENDERED_SCAN, &of, OF_READWRITE);
    if (fi == HFILE_ERROR) {
        fi = 0;
        AlertR(278);
        GlobalUnlock(hScanState);
        return -1;
    }
    // On success fi stays open for the view. On failure it is only zeroed, since closing it again
    // would act on a stale handle.
    if (edit_image(hInst, fi) == -1) {
        fi = 0; /* closed by the view */
        AlertR(279);
        GlobalUnlock(hScanState);
        return -1;
    }
    set_open_name();
    SetWindowText(hWnd_ViewWnd, OpenName);
    bSaveEnabled = 1;
    image_active = 1;
    static const int16_t shown[] = {IDM_OPEN, IDM_SAVEAS, IDM_SAVE, IDM_CLOSE, 0};
    static const int16_t scan_only[] = {IDM_SCAN, 0};
    MenuItems(MENU_ENABLE, shown);
    MenuItems(MENU_GRAY, scan_only);
    GlobalUnlock(hScanState);
    return 0;
}
