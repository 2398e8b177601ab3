/*
 * The Prescan and Options buttons' work.
 */
#include "scan/prepush.h"

#include "core/message.h"
#include "core/paranoid.h"
#include "core/pixapp.h"
#include "scan/prescan.h"
#include "scan/scan.h"
#include "scan/scanpush.h"

// Serves two buttons through the scanner driver's library: one runs a prescan and publishes its
// area for the bed's repaint, the other runs the driver's own dialog.
#define MSG_PRESCAN_FAILURE 234

int PreScanPush(HWND hWnd, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ParanoiaAttack();
    if (DoPreScan(hWnd, left, top, static_cast<int16_t>(right - left),
                  static_cast<int16_t>(bottom - top)) != 0) {
        AlertR(MSG_PRESCAN_FAILURE);
        // DoPreScan has already cleared bPrescan and closed its file, so no repaint still needs
        // it.
        DosDelete("prescan.tmp");
        return -1;
    }
    /* The file holds what the prescan painted: its even width and the
     * lines the scanner gave. */
    rcPrescan.left = left;
    rcPrescan.top = top;
    // The repaint takes its line length and line count from this rectangle, so both must match the
    // file, not the requested area.
    rcPrescan.right = static_cast<int16_t>(left + prescan_width);
    rcPrescan.bottom = static_cast<int16_t>(top + prescan_lines);
    bPrescan = 1;
    return 0;
}

int OptionPush(HWND hWnd) {
    if (LoadScanLibrary() == 0) {
        Alert(hWnd, "Scan Library Open Failure");
        return 0;
    }
    const auto setup =
        reinterpret_cast<DLGPROC>(GetProcAddress(hScanLibrary, "SDV_ScanSetupDialog"));
    if (setup == nullptr) {
        Alert(hWnd, "Get Proc Failure");
        return 0;
    }
    // This blocks until the dialog closes; its result is dropped, so cancelling also returns 0.
    DialogBox(hScanLibrary, "SETUP_SCAN", hWnd, setup);
    return 0;
}
