/*
 * The colour histogram of a colour scan and its median cut: 24-bit counts
 * of the 32768 cells of the 5-bit colour cube, and the pool of boxes that
 * the cube is cut into, one box per palette colour.
 */
#ifndef PIXAPP_RENDER_HIST_H
#define PIXAPP_RENDER_HIST_H

#include <cstdint>

#include "pixplat/api.h"

#define PID_GET_HISTOGRAM 0x104
#define PID_INIT_HISTOGRAM 0x109

/* Cells of the histogram: cell (r << 10) + (g << 5) + b of a 5-bit colour. */
#define HIST_CELLS 32768

/* A box of the colour cube: inclusive bounds of each axis in cell
 * coordinates 0..31, and the number of pixels inside. */
struct Box {
    Box* next;
    Box* prev;
    int32_t rmin, rmax;
    int32_t gmin, gmax;
    int32_t bmin, bmax;
    int32_t count;
};

/* A cell's count is bhist x 65536 + whist. Both tables stay locked from
 * init_histogram until FreeHist. */
extern HGLOBAL hWhist;
extern HGLOBAL hBhist;
extern uint16_t* whist;
extern uint8_t* bhist;

/* The box pool (levels - 2 boxes, locked while it exists) and its two
 * lists: free boxes in pool order, boxes in use newest first. */
extern HGLOBAL hBoxes;
extern Box* freeboxes;
extern Box* usedboxes;

/* The number of colours a colour render works with: ScanState's level
 * count, 0 counting as 256, kept within 3..256 so that at least one box
 * and at most 254 exist. */
int16_t ColorLevels(int16_t levels);

/* Allocates the histogram tables and the box pool, links the pool into
 * freeboxes and moves its first box onto usedboxes. Returns that box, or
 * null after a message. */
Box* init_histogram(void);

/* Counts every pixel of the raw scan (input) into the histogram and sets
 * the first box to the image's bounds; the output is not used. Returns 0,
 * or -1 after a message. */
int get_histogram(HFILE output, HFILE input);

/* Counts the pixel triplets (red first) of a buffer of bytes bytes: each
 * component is replaced in the buffer by itself >> shift and taken into
 * its channel's extremes, then the pixel is counted in its cell. */
void process_scan(uint8_t* buf, uint8_t* bh, uint16_t* wh, int shift, uint32_t bytes, int16_t* rmin,
                  int16_t* rmax, int16_t* gmin, int16_t* gmax, int16_t* bmin, int16_t* bmax);

/* Number of cells with a non-zero count. */
uint16_t count_unique(const uint8_t* bh, const uint16_t* wh);

/* The box in use with the most pixels among those that have an axis to
 * cut (the one nearer the head of usedboxes on equal counts), or null. */
Box* largest_box(void);

/* Cuts the box at the median of its longest axis into itself and a new
 * box from freeboxes (which must not be empty), and shrinks both. */
void splitbox(Box* box);

/* Moves each bound of the box inwards to the nearest slab that holds
 * pixels. */
void shrinkbox(Box* box);

/* The box's colour: the middle of each axis. */
void assign_color(const Box* box, uint8_t* r, uint8_t* g, uint8_t* b);

/* The 24-bit count of a cell, and storing one (bits 16..23 to bhist, 0..15
 * to whist). */
uint32_t get_hist(uint32_t index);
void set_hist(uint32_t index, uint32_t value);

/* Frees the two histogram tables. */
void FreeHist(void);

#endif
