/*
 * The black-and-white scan: one byte 0 or 1 a pixel.
 */
#ifndef SCANR_BW_H
#define SCANR_BW_H

#include "pixplat/api.h"

/* Scans into the named raw scan file. Returns the open file handle, or -1
 * after a message. */
HFILE ScanBW(LPCSTR name);

#endif
