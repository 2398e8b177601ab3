/*
 * Creation of a rendered PXF file.
 */
#ifndef PIXAPP_CREATE_H
#define PIXAPP_CREATE_H

#include "pixplat/api.h"

/* Procedure id of the creation's palette block. */
#define PID_CREATE_PXF 0xB01

/* Creates the file (replacing an existing one) with the header, the
 * descriptor and the creation palette for ScanState's mode, dither switch
 * and levels, and sets PXfPalPos, PXfDataPos, MAX_COLOR and the level map.
 * mode is not used. Returns the open handle positioned at the pixel data
 * (960), or -1 after a message. */
HFILE CreatePXfFile(LPCSTR name, int mode);

#endif
