/*
 * The main window " Pixora 100 " (class "Pixora"): start-up of the
 * session when it is created, the menu commands, the palette swaps when
 * it is minimised and restored, and the shut-down when it is destroyed.
 */
#ifndef PIXAPP_BITMAP_WND_H
#define PIXAPP_BITMAP_WND_H

#include "pixplat/api.h"

/* Procedure ids of the main window's blocks and of ScanState. */
#define PID_MAIN_WND 0x301
#define PID_SCAN_STATE 0xA01

/* The main window's procedure. */
LRESULT BitmapWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
