/*
 * Uniform reduction of colour lines to 8 colours, one bit a component.
 */
#ifndef PIXAPP_RENDER_UNIQUA16_H
#define PIXAPP_RENDER_UNIQUA16_H

#include <cstdint>

/* Turns lines of triplets (line_bytes bytes each, line_bytes / 3 pixels)
 * into one 8-colour index a pixel: the top bit of red, green and blue as
 * bits 2, 1 and 0. */
void UniformQuant16A(uint8_t* dest, const uint8_t* src, uint16_t line_bytes, uint16_t lines);

#endif
