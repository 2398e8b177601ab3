/*
 * The driver's PXF records and header routines: the static file header and
 * image descriptor of the raw scan file, the creation state, the level map
 * that gray scanning maps every sample through, and the writers of the raw
 * scan file's header block.
 */
#ifndef SCANR_PXFDLL_H
#define SCANR_PXFDLL_H

#include <cstdint>

#include "pixora/pxfrec.h"
#include "pixplat/api.h"

extern FileSpecHdrRec FileSpecHdr;
extern ImgDescTableRec ImgDescTable;
extern uint32_t PXfPalPos;
extern uint32_t PXfDataPos;
extern int16_t MAX_COLOR;

/* The level map in the first 256 bytes; the whole table goes into the
 * palette block of a raw scan file. */
#define GRAY_DISP_PAL_SIZE 768
extern uint8_t GrayDispPal[GRAY_DISP_PAL_SIZE];

/* Seeks to 0, fills FileSpecHdr and writes it. Returns 0 when the seek
 * fails, else 1 (WritePXfHeaders writes the same bytes again and checks
 * them). */
int WritePXfFileSpec(HFILE fh);

/* Seeks to 64, fills ImgDescTable as a raw scan descriptor from ScanState's
 * mode, width, height and levels and writes it. Returns 0 when the seek
 * fails or ScanState cannot be locked, else 1. */
int WritePXfImgSpec(HFILE fh);

/* Seeks to 0 and reads the header and the descriptor into the static
 * records ("Not a PXf File " on a wrong magic). Returns 1 or 0. */
int ReadPXfHdr(HWND hwnd, HFILE fh);

/* Writes the raw scan file's header, descriptor and level-map table from
 * position 0 for the scan area (extents in steps of 0.04 inch), the
 * resolution in dots per inch and the driver's mode and level count.
 * Returns 0, -1 after a failed write, 0 after a failed seek; every failure
 * is reported. */
int WritePXfHeaders(HFILE fh, int16_t width_extent, int16_t height_extent, int16_t resolution);

/* Refreshes the descriptor from ScanState and PXfPalPos/PXfDataPos after
 * the scan data are written and rewrites it at 64. msg_id is the string
 * shown when ScanState cannot be locked. Returns 0, or -1 after a
 * message. */
int UpdateImgTable(HFILE fh, int msg_id);

#endif
