/*
 * Preparing a transfer: SDV_InitScanner, and the "Scan Status" window that
 * shows the user how a transfer goes.
 */
#ifndef SCANR_SDV_H
#define SCANR_SDV_H

#include <cstdint>

#include "pixplat/api.h"

/* Control of the status window that holds its text. */
#define MESS_TEXT_ID 100

/* Stores the scan rectangle (1/50 inch), the mode, the gamma switch (low
 * byte of gamma) and the resolution index for the next transfer, and the
 * resolutions with the pixel width and height they give into ScanState;
 * opens the status window. The arguments without a name are not used.
 * Returns 0, or -1 when ScanState cannot be locked. */
int16_t SDV_InitScanner(HWND wnd, int16_t left, int16_t top, int16_t width, int16_t height, int16_t,
                        int16_t mode, int16_t, int16_t gamma, double x_resolution,
                        double y_resolution, int16_t, int16_t);

/* The status window's procedure: a text set into the window goes to its
 * text control; WM_CLOSE destroys it. */
BOOL MessWndProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

/* Shows text in the status window, if one is open. */
void SetScanStatus(LPCSTR text);
/* Closes the status window, if one is open. */
void CloseScanStatus(void);

/* Pixels along one side of the scan: (integer part of resolution) x extent
 * / 50, the product taken as an unsigned 16-bit value. */
uint16_t ScanPixels(float resolution, int16_t extent);

/* Dots per inch of a resolution index: 50, 100, 200. */
int16_t ScanDpi(int16_t index);

#endif
