/*
 * The renderers' raw scan input: the file they reopen and the image sizes
 * their chunks can hold.
 */
#ifndef PIXAPP_RENDER_RENDIN_H
#define PIXAPP_RENDER_RENDIN_H

#include <cstdint>

#include "pixora/pxfrec.h"
#include "pixplat/api.h"

/* The raw scan file that the renderers reopen: "image.pxf" in the current
 * directory, the name the scan gives the driver. pxftool names its own. */
extern const char* RawScanName;

/* Widest line each pass can hold in one chunk: floor(10923 / (3 x width))
 * of the histogram, floor(21845 / (3 x width)) of the colour mapping and
 * optimised-gray passes and 32768 / width of the gray dithering must stay
 * at least 1. */
#define HIST_MAX_WIDTH 3641
#define QUANT_MAX_WIDTH 7281
#define GRAY_MAX_WIDTH 32768

/* Closes fh and opens RawScanName again for reading and writing; DOS gives
 * the reopened file the number just freed, under which the caller goes on
 * using it. Returns 0 when the file is open again as fh; otherwise shows
 * "Error reading temporary file" and returns -1 with fh closed. */
int ReopenRawScan(HFILE fh);

/* Reads the raw scan's descriptor (at offset 64) into desc and leaves fh
 * at the pixel data (PXfDataPos). Returns 1, or 0 when a seek or the read
 * fails (no message: each pass reports in its own words). */
int ReadRawDesc(HFILE fh, ImgDescTableRec* desc);

/* 1 when an image of width x height pixels can be rendered by a pass whose
 * chunk holds lines of at most max_width pixels; otherwise shows why not
 * and returns 0. */
int RenderSizeOk(uint32_t width, uint32_t height, uint32_t max_width);

#endif
