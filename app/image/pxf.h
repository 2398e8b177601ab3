/*
 * The application's PXF records and its header routines: the static file
 * header and image descriptor of the image being created or read, the
 * creation state that the renderers read, and the routines that write and
 * read the two records.
 */
#ifndef PIXAPP_PXF_H
#define PIXAPP_PXF_H

#include <cstdint>

#include "pixora/pxfrec.h"
#include "pixplat/api.h"

extern FileSpecHdrRec FileSpecHdr;
extern ImgDescTableRec ImgDescTable;

/* File offsets of the palette block and the pixel data of the file being
 * created (192 and 960). */
extern uint32_t PXfPalPos;
extern uint32_t PXfDataPos;

/* Palette levels of the file being created; the renderers read it. */
extern int16_t MAX_COLOR;

/* The level map of the file being created in its first 256 bytes. */
#define GRAY_DISP_PAL_SIZE 768
extern uint8_t GrayDispPal[GRAY_DISP_PAL_SIZE];

/* Fills FileSpecHdr and writes its 64 bytes at the current position.
 * Returns 1 when all 64 bytes were written, else 0. */
int WritePXfFileSpec(HFILE fh);

/* Fills ImgDescTable from ScanState (width, height, levels) and writes its
 * 128 bytes at the current position; image_class keeps the value the
 * record holds. Returns 1 when all 128 bytes were written, 0 when they
 * were not or ScanState cannot be locked. */
int WritePXfImgSpec(HFILE fh);

/* Reads the file header and the descriptor from the current position into
 * the static records and checks the magic ("Not a PXf image file" when it
 * is wrong). A short read returns 0 without a message; on any failure the
 * records keep what they held. hwnd is not used. Returns 1 or 0. */
int ReadPXfHdr(HWND hwnd, HFILE fh);

#endif
