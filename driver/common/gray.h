/*
 * The gray scan: one gray level a pixel.
 */
#ifndef SCANR_GRAY_H
#define SCANR_GRAY_H

#include "pixplat/api.h"

/* Scans into the named raw scan file. Returns the open file handle, or -1
 * after a message. */
HFILE ScanGray(LPCSTR name);

#endif
