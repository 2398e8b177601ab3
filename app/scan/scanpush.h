/*
 * The full scan: from the selected rectangle to the image on screen (or
 * to Save As), through the driver's exports and the renderers.
 */
#ifndef PIXAPP_SCANPUSH_H
#define PIXAPP_SCANPUSH_H

#include <cstdint>

#include "pixplat/api.h"

/* The name given to the driver for the raw scan ("image.pxf" during a
 * scan); the file dialogs use the same buffer for their own names. */
extern char FileName[PIX_PATH_MAX];

/* Scans the rectangle (1/50 inch) of the bed, renders it into "scan.pxf"
 * and shows it, or opens Save As when ScanState's display is off.
 * Returns 0 when done, 2 when the user declined, -1 after a message. */
int ScanPush(HWND hWnd, int16_t left, int16_t top, int16_t right, int16_t bottom);

/* Initialises the driver for a full scan of the rectangle with
 * ScanState's settings. Returns 0, or -1. */
int Scan_It(HWND hWnd, int16_t left, int16_t top, int16_t right, int16_t bottom);

/* Opens the raw scan file and copies its width and height into
 * ScanState. Returns the open handle, or -1. */
HFILE GetFileParams(LPCSTR path);

/* Copies the pixel data of a raw scan file unchanged into the rendered
 * file (gray without dithering, black and white). Returns 0, or -1. */
int TmpToScan(HFILE source, HFILE target);

/* 0 when the current drive has room for a scan of that mode and size,
 * else -1 after "DISK: Need ... Have ... free". */
int IsDiskSpace(int16_t scan_mode, uint16_t width, uint16_t height);

/* Loads the driver library named by sdv unless it is loaded. Returns 1,
 * or 0 when it cannot be loaded (no message). */
int LoadScanLibrary(void);

#endif
