/*
 * The prescan: the scan area read at 50 dots per inch as 64 gray levels
 * into "prescan.tmp" and painted into the scan bed, and the gray palettes
 * that show it on each kind of display.
 */
#ifndef PIXAPP_PRESCAN_H
#define PIXAPP_PRESCAN_H

#include <cstdint>

#include "pixplat/api.h"

/* Procedure ids of the prescan's and of the bed's repaint's blocks. */
#define PID_PRESCAN 0x901
#define PID_SCANBED 0x701

/* The palette registers that show the eight grays of Pal8 on a
 * 16-colour display. */
extern const BYTE TRegs[8];

/* What the last successful DoPreScan wrote and painted: the (even) width
 * of its lines and the number of lines. */
extern uint16_t prescan_width;
extern uint16_t prescan_lines;

/* Loads the gray palette of the prescan: 256 entries (i, i, i) through
 * hTmpPal on the 256-colour displays, whose DAC keeps the low six bits, so
 * that level v shows as gray v; the eight grays of Pal8 on a 16-colour
 * display. */
void load_gray_palette(void);

/* Lines of the prescan as one bitmap row: on a 16-colour display the
 * levels (0..63) become the eight levels of Pal8 in three planes. Returns
 * the byte count to give SetBitmapBits. line must hold
 * prescan_line_room(width) bytes, planes 3 x prescan_row_bytes(width). */
DWORD prescan_row(BYTE* line, BYTE* planes, uint16_t width, const BYTE** bits);
/* Room that a line of width levels needs for that conversion. */
uint32_t prescan_line_room(uint16_t width);
/* Bytes of one plane row of a 16-colour bitmap of that width. */
uint16_t prescan_row_bytes(uint16_t width);

/* Prescans the area (1/50 inch) for the owner window: the driver writes
 * "prescan.tmp" and the lines are painted into the bed from (left + 1,
 * top + 1). The width is made even first. Returns 0, or -1 after the
 * driver's or its own message (a transfer into the bitmap that fails has
 * none). */
int DoPreScan(HWND hWnd, int16_t left, int16_t top, int16_t width, int16_t height);

#endif
