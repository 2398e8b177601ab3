/*
 * Colour rendering: a raw colour scan becomes a rendered file of at most
 * 254 palette colours, chosen by median cut of the image's colour
 * histogram, with black at palette entry 0 and white at entry 255.
 */
#ifndef PIXAPP_RENDER_RENDER_H
#define PIXAPP_RENDER_RENDER_H

#include <cstdint>

#include "pixplat/api.h"

#define PID_RENDER_COLOR 0x102
#define PID_CREATE_CCELL 0x105
#define PID_MAP_COLORTABLE 0x106

/* The palette being built, position by position: 5-bit box colours while
 * the cube is cut, 6-bit once the palette is written; positions that no
 * box takes hold 63. The scan fills all three with 63 before it renders. */
extern uint8_t rm[256];
extern uint8_t gm[256];
extern uint8_t bm[256];

/* The colour table: for each histogram cell the palette position of its
 * colour (the pixel written is that + 1). Locked while it exists. */
#define SMALLHIST_SIZE 32768
extern HGLOBAL hSmallhist;
extern uint8_t* Smallhist;

/* A colour cell of the nearest-colour search: the palette colours that can
 * be the nearest to some colour of an 8 x 8 x 8 part of the 5-bit cube,
 * with their squared distance from it (0 inside it). */
struct ColorCellEntry {
    uint16_t index;
    uint16_t dist;
};
struct ColorCell {
    int32_t count;
    ColorCellEntry entries[256];
};

/* The 64 colour cells, entry (r >> 3) x 16 + (g >> 3) x 4 + (b >> 3) for a
 * 5-bit colour; null until a cell is first needed. */
#define COLOR_CELL_COUNT 64
extern HGLOBAL hColorCells;
extern ColorCell** ColorCells;

/* The candidates of one search: their colours at positions 1..count (0 is
 * black and never examined), and at k - 1 the palette position of the
 * candidate at k. */
extern uint8_t GlobalPalette[768];
extern uint8_t PaletteValues[256];

/* Colour cells built in this render, and -1 once building the colour
 * table has failed. */
extern int16_t Cell_Count;
extern int16_t C_error;

/* Renders the raw colour scan (input, reopened under the same handle) into
 * the rendered file (output, made by CreatePXfFile). Returns 0 with both
 * files closed, or -1 after a message: both files closed when the mapping
 * pass failed, neither before it. */
int RenderColor(HFILE output, HFILE input);

/* Sorts the 256 palette positions by luminance 30 r + 59 g + 11 b, darkest
 * first. */
void SortPalette(void);

/* Builds Smallhist for every occupied histogram cell (0xFF for an empty
 * one) and frees the histogram. Sets C_error to -1 on failure. */
void map_colortable(void);

/* Builds the colour cell of the 5-bit colour (r, g, b) and stores it in
 * ColorCells. Returns it, or null after a message (C_error -1, Smallhist
 * freed). */
ColorCell* create_colorcell(int32_t r, int32_t g, int32_t b);

/* Frees Smallhist, if it exists. */
void FreeSmallhist(void);

#endif
