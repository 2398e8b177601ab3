/*
 * The scanning window.
 *
 * Not written yet: the Scan command beeps and opens nothing, and the class
 * "Scanning" has the default window behaviour.
 */
#include "scan/scan.h"

int16_t bPrescan = 0;

HWND Scan_Control(HWND /*parent*/) {
    MessageBeep(0);
    return 0;
}

LRESULT ScanWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}
