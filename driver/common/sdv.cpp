/*
 * Preparing a transfer and the "Scan Status" window.
 */
#include "common/sdv.h"

#include <cmath>

#include "common/dll.h"
#include "common/openexit.h"
#include "pixora/scanrec.h"

namespace {

// Both axes must match exactly, which works since 100 and 200 have exact floating-point values.
// Any other pair, such as 200 by 100, gives index 0, which ScanDpi turns into 50.
int16_t dpi_index(double x_resolution, double y_resolution) {
    if (x_resolution == 200.0 && y_resolution == 200.0)
        return 2;
    if (x_resolution == 100.0 && y_resolution == 100.0)
        return 1;
    return 0;
}

void open_status_window(void) {
#if SDV_STANDARD_BUILD
    /* A window left over from a transfer that never ran goes first, so
     * that only one is ever shown. */
    CloseScanStatus();
    hWnd_Mess = CreateDialog(hLib, "MSGDialog", hMainWnd, MessWndProc);
#endif
}

} // namespace

uint16_t ScanPixels(float resolution, int16_t extent) {
    /* Resolutions are 50, 100 or 200; anything a 32-bit integer cannot
     * hold counts as 0 rather than being converted. */
    const double whole = std::trunc(static_cast<double>(resolution));
    // A NaN fails both comparisons and so becomes 0 as well.
    const int32_t dpi =
        (whole >= -2147483648.0 && whole <= 2147483647.0) ? static_cast<int32_t>(whole) : 0;
    // The factors are unsigned because a signed overflow would be undefined. Resolution 200 and
    // extent 280 give 56000, which fits in 16 bits, and 56000 / 50 = 1120 pixels.
    const uint16_t product =
        static_cast<uint16_t>(static_cast<uint32_t>(dpi) * static_cast<uint32_t>(extent));
    return static_cast<uint16_t>(product / 50u);
}

int16_t ScanDpi(int16_t index) {
    return index == 2 ? 200 : index == 1 ? 100 : 50;
}

int16_t SDV_InitScanner(HWND wnd, int16_t left, int16_t top, int16_t width, int16_t height, int16_t,
                        int16_t mode, int16_t, int16_t gamma, double x_resolution,
                        double y_resolution, int16_t, int16_t) {
    open_status_window();
    xr = left;
    yr = top;
    wr = width;
    hr = height;
    imr = mode;
    // Only the low byte counts: a gamma of 256 is stored as 0.
    gr = static_cast<int8_t>(gamma & 0xFF);
    dpir = dpi_index(x_resolution, y_resolution);

    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        // By now the driver's globals already hold the new transfer's values; only ScanState is
        // left unchanged.
        FailScan(wnd, "init_scanner() Failed ScanState Lock");
        CloseScanStatus();
        return -1;
    }
    state->x_resolution = static_cast<float>(x_resolution);
    state->y_resolution = static_cast<float>(y_resolution);
    state->width = ScanPixels(state->x_resolution, wr);
    state->height = ScanPixels(state->y_resolution, hr);
    GlobalUnlock(hScanState);

    EnableHardwareInput(TRUE);
    return 0;
}

BOOL MessWndProc(HWND dlg, UINT msg, WPARAM /*wParam*/, LPARAM lParam) {
    switch (msg) {
    case WM_SETTEXT:
        // SetScanStatus reaches this case through SetWindowText. Returning TRUE marks the message
        // as handled, so the text goes to the control and not into the caption.
        SetDlgItemText(dlg, MESS_TEXT_ID, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

void SetScanStatus(LPCSTR text) {
    if (hWnd_Mess != 0)
        SetWindowText(hWnd_Mess, text);
}

void CloseScanStatus(void) {
    // MessWndProc destroys the window on any WM_CLOSE without clearing hWnd_Mess, so the handle
    // may be stale here.
    if (hWnd_Mess != 0 && IsWindow(hWnd_Mess))
        SendMessage(hWnd_Mess, WM_CLOSE, 0, 0);
    hWnd_Mess = 0;
}
