/*
 * Pixel layouts of the view window's strips: palette indices turned into
 * the three bit planes of a 16-colour bitmap, into 8-bit R, G, B triplets,
 * or copied from the file into the rows of an 8-bit bitmap.
 */
#ifndef PIXAPP_RENDER_LIN2PLAN_H
#define PIXAPP_RENDER_LIN2PLAN_H

#include <cstdint>

#include "pixplat/api.h"

/* Writes count bytes of one bit plane: byte j holds bit `bit` of source
 * bytes 8j .. 8j + 7, the first of them in bit 7. The third argument is
 * not used. Reads 8 x count source bytes. */
void LinearToPlanar(uint8_t* dest, const uint8_t* src, uint16_t unused, uint16_t count,
                    uint16_t bit);

/* Splits lines of pixel indices (width bytes a line) into three bit
 * planes, row_bytes bytes a row: bit 0 (blue) for all lines, then bit 1
 * (green), then bit 2 (red). A row's pixels past the line end come from
 * the start of the next line, so the source must hold
 * (lines - 1) x width + 8 x row_bytes bytes. dest receives
 * 3 x row_bytes x lines bytes. */
void BytesTo3Plane(uint8_t* dest, const uint8_t* src, uint16_t width, uint16_t lines,
                   uint16_t row_bytes);

/* For each of count palette indices writes red x 4, green x 4, blue x 4 of
 * its 6-bit entry of pal (768 bytes). */
void fmt_to24(const uint8_t* src, uint8_t* dest, const uint8_t* pal, uint32_t count);

/* Reads read_count bytes from fh into src (bytes that do not arrive are
 * zero), then copies rows rows of row_len bytes into dest, the source
 * advancing by src_stride and the destination by row_len, plus one pad
 * byte (0) after each row when pad is set. Returns the byte count the read
 * gave (HFILE_ERROR as a UINT when it failed). */
UINT prep_blit(HFILE fh, uint8_t* src, uint8_t* dest, uint32_t read_count, uint16_t row_len,
               uint16_t src_stride, uint16_t rows, int16_t pad);

#endif
