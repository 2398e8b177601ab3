/*
 * The colour scan: a red, a green and a blue row for every line.
 */
#ifndef SCANR_COLOR_H
#define SCANR_COLOR_H

#include "pixplat/api.h"

/* Scans into the named raw scan file. Returns the open file handle, or -1
 * after a message. */
HFILE ScanColor(LPCSTR name);

#endif
