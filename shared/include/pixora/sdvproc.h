/*
 * The scanner driver's exports as the application calls them: found by
 * name in the loaded library, never linked. Each driver build checks its
 * own definitions against these types.
 */
#ifndef PIXORA_SDVPROC_H
#define PIXORA_SDVPROC_H

#include <cstdint>

#include "pixplat/api.h"

/* main window, ScanState, the library's module handle, the application's
 * instance; returns the ScanInfo handle, or -1. */
typedef int16_t (*SDV_OpenScannerProc)(HWND, HGLOBAL, HINSTANCE, HINSTANCE);
/* window, left, top, width, height (1/50 inch), unused, mode, unused,
 * gamma, x and y resolution, two unused words; returns 0 or -1. */
typedef int16_t (*SDV_InitScannerProc)(HWND, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                                       int16_t, int16_t, double, double, int16_t, int16_t);
/* open prescan file, unused pointer and words; returns 0 or negative. */
typedef int16_t (*SDV_PreScanToFileProc)(int16_t, LPCSTR, int16_t, int16_t);
/* raw scan file name; returns the former file handle, or negative. */
typedef int16_t (*SDV_ScanToFileProc)(LPCSTR);
/* owner window, message text or null. */
typedef void (*FailScanProc)(HWND, LPCSTR);

#endif
