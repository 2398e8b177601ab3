/*
 * The scan rectangle Rect (1/50 inch from the bed's top-left corner).
 */
#ifndef PIXAPP_RTOOLS_H
#define PIXAPP_RTOOLS_H

#include "pixora/scanrec.h"
#include "pixplat/api.h"

/* Sets Rect to the whole bed that the scanner describes: 0, 0, 200 and
 * the bed length in 1/50 inch (320 for the 6.4-inch bed). Returns 0. */
int SetFullScanBed(const ScanInfoRec* info);

/* Orders the rectangle's corners: swaps left and right when right is the
 * smaller, and top and bottom when bottom is. */
void correct_position(RECT* rect);

#endif
