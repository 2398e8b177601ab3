/*
 * Creation of the raw scan file.
 */
#ifndef SCANR_CREATE_H
#define SCANR_CREATE_H

#include "pixplat/api.h"

/* Procedure ids of the creation's palette block and its copy. */
#define PID_CREATE_PAL 0xB01
#define PID_CREATE_PXF 0xD01

/* Creates the file (replacing an existing one) with the header, a raw
 * descriptor and the creation palette for ScanState's mode, dither switch
 * and levels (a level count of 0 becomes 256 in ScanState), and sets
 * PXfPalPos, PXfDataPos, MAX_COLOR and the level map. mode is not used.
 * Returns the open handle positioned at the pixel data (960), or -1 after
 * a message. */
HFILE CreatePXfFile(LPCSTR name, int mode);

#endif
