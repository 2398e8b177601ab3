/*
 * The scan bed and its rulers.
 *
 * Not written yet: the classes "ScanBed", "RuleX" and "RuleY" have the
 * default window behaviour.
 */
#include "scan/scanbed.h"

LRESULT ScanBedWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

LRESULT RuleXWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

LRESULT RuleYWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}
