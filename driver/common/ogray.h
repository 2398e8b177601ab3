/*
 * The optimised-gray scan, taken as a colour scan that the application turns into gray levels.
 */
#ifndef SCANR_OGRAY_H
#define SCANR_OGRAY_H

#include "pixplat/api.h"

/* Scans into the named raw scan file. Returns the open file handle, or -1
 * after a message. */
HFILE ScanOptGray(LPCSTR name);

#endif
