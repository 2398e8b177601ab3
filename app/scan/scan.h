/*
 * The scanning window: the scan bed with its rulers beside the scan
 * control dialog, and the prescan that fills the bed.
 */
#ifndef PIXAPP_SCAN_H
#define PIXAPP_SCAN_H

#include <cstdint>

#include "pixplat/api.h"

/* 1 while "prescan.tmp" holds a valid prescan. */
extern int16_t bPrescan;
/* The area (bed pixels) that the last successful prescan covered. */
extern RECT rcPrescan;

/* The children of the scanning window. */
extern HWND hWnd_ScanBed;
extern HWND hWnd_RuleX;
extern HWND hWnd_RuleY;

/* The Scan command: opens the scanning window as a child of parent and
 * returns it, or 0 (always 0 while an image is shown). */
HWND Scan_Control(HWND parent);

/* The scanning window's procedure (class "Scanning"). */
LRESULT ScanWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

/* Creates the frames, the bed and the two rulers of the scanning window.
 * Returns 0, or -1 when one of them cannot be made. */
int Create_Children(HWND hWnd);

/* The top and the left ruler (classes "RuleX" and "RuleY"): the scale of
 * the unit in use, inches for the pixel unit. */
LRESULT RuleXWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RuleYWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

/* Makes a bitmap compatible with hDC from the "RULE" resource name.
 * Returns 0 with the bitmap in *result (the caller deletes it), or -1. */
int read_bitmap(HDC hDC, LPCSTR name, HBITMAP* result);

#endif
