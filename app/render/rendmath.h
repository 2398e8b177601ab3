/*
 * The per-pixel work of rendering: the nearest-colour search, the colour
 * table look-up, Floyd-Steinberg error diffusion in colour and to black and
 * white, and luminance through a level table. The kernels work in place on
 * chunks of whole lines; none keeps state between calls other than in the
 * buffers the caller passes.
 */
#ifndef PIXAPP_RENDER_RENDMATH_H
#define PIXAPP_RENDER_RENDMATH_H

#include <cstdint>

/* squares[n] = n x n for the component differences 0..63. */
extern uint16_t squares[64];
void FillSquares(void);

/* The 1-based position of the candidate nearest to (r, g, b) among
 * positions 1..count of the 3-byte candidate entries, by the sum of the
 * squared component differences; the lowest position wins a tie. Colours
 * are 0..63 (5-bit or 6-bit values). */
int find_closesta(uint8_t r, uint8_t g, uint8_t b, const uint8_t* candidates, const uint16_t* sq,
                  int count);

/* find_closesta for the 8 colours (r, g, b + k), k = 0..7, at once: the
 * position for each lands in found[k]. sq is the table of squares. */
void find_closest8(uint8_t r, uint8_t g, uint8_t b, const uint8_t* candidates, const uint16_t* sq,
                   int count, int found[8]);

/* The clamp table of the dithering passes, indexed by an 8-bit working
 * value: 0..63 stay, 64..127 (an overflow) give 63, 128..255 (a negative
 * value) give 0. */
void BuildClampTable(uint8_t clamp[256]);

/* Replaces the triplet at 3i by its colour table entry plus offset in
 * byte i, for i = 0 .. count - 1; the table is indexed by
 * (R >> shift) x 1024 + (G >> shift) x 32 + (B >> shift), so shift is at
 * least 3. */
void quantize_line(uint8_t* buf, const uint8_t* table, uint32_t count, uint8_t offset, int shift);

/* The widest line the colour dithering holds: that of the mapping pass's
 * chunks (QUANT_MAX_WIDTH). */
#define DITHER_MAX_WIDTH 7281

/* Dithers lines of triplets in place: the output (palette position + 1) of
 * pixel x of a line lands at line x width + x. err holds two rows of
 * row_len (at least 3 x width + 3) signed errors; row 1, one plane of
 * width + 1 errors per component, carries into the next line and the next
 * call, and row 0 is not used. pal_r, pal_g, pal_b are the 6-bit palette
 * (256 entries). Returns 0, or -1 without dithering when width is more
 * than DITHER_MAX_WIDTH. */
int dither_fscolor(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines, uint32_t row_len,
                   const uint8_t* clamp, const uint8_t* table, const uint8_t* pal_r,
                   const uint8_t* pal_g, const uint8_t* pal_b);

/* dither_fscolor for lines that each hold a red, a green and a blue plane
 * of width bytes; a line of 255s is white in either layout. */
int dither_fscolor_planes(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines,
                          uint32_t row_len, const uint8_t* clamp, const uint8_t* table,
                          const uint8_t* pal_r, const uint8_t* pal_g, const uint8_t* pal_b);

/* Dithers lines of 8-bit intensities in place to 0 (black) and 1 (white).
 * err holds two rows of row_len (at least width + 3) signed errors: row 1
 * carries into the next line and the next call, row 0 passes errors
 * within a call. */
void dither_fsgray(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines, uint32_t row_len,
                   const uint8_t* clamp);

/* Replaces triplet i by table[(30 R + 59 G + 11 B) / 100] in byte i. */
void process_opgray(uint8_t* buf, const uint8_t* table, uint32_t count);

#endif
