/*
 * Ordered dithering of colour lines to the 8 colours of a display without
 * 256 colours.
 */
#ifndef PIXAPP_RENDER_DITHBAYR_H
#define PIXAPP_RENDER_DITHBAYR_H

#include <cstdint>

/* The 8 x 8 Bayer index matrix of thresholds 0..63; the threshold of pixel
 * column x and line y is Pattern[x mod 8][y mod 8]. */
extern const uint8_t Pattern[8][8];

/* Turns lines of triplets (line_bytes bytes each, line_bytes / 3 pixels)
 * into one 8-colour index a pixel (bit 2 red, bit 1 green, bit 0 blue):
 * a component's bit is set when its 6-bit value exceeds the threshold.
 * first_line is the image line of the first source line. */
void DitherBayerA(uint8_t* dest, const uint8_t* src, uint16_t line_bytes, uint16_t lines,
                  uint16_t first_line);

#endif
