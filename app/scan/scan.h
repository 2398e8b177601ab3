/*
 * The scanning window: the scan bed with its rulers beside the scan
 * control dialog.
 */
#ifndef PIXAPP_SCAN_H
#define PIXAPP_SCAN_H

#include <cstdint>

#include "pixplat/api.h"

/* 1 while "prescan.tmp" holds a valid prescan. */
extern int16_t bPrescan;

/* The Scan command: opens the scanning window as a child of parent and
 * returns it, or 0. */
HWND Scan_Control(HWND parent);

/* The scanning window's procedure (class "Scanning"). */
LRESULT ScanWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
