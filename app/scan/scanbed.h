/*
 * The scan bed and its rulers: the children of the scanning window.
 */
#ifndef PIXAPP_SCANBED_H
#define PIXAPP_SCANBED_H

#include "pixplat/api.h"

/* The bed (class "ScanBed"). */
LRESULT ScanBedWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
/* The top and the left ruler (classes "RuleX" and "RuleY"). */
LRESULT RuleXWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RuleYWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
