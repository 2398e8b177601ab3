/*
 * Line-planar colour rows to pixel triplets.
 */
#ifndef PIXAPP_TLP_H
#define PIXAPP_TLP_H

#include <cstdint>

/* What RGBL_RGBT_BUF converts: the row width in pixels and the number of
 * bytes in the source. */
struct RGBLDesc {
    uint16_t width;
    uint32_t bytes;
};

/* Turns every whole row of the source (width red samples, then width green,
 * then width blue) into width triplets in the target, which must not
 * overlap the source; the bytes of an incomplete last row are left
 * unconverted. Returns the target. */
uint8_t* RGBL_RGBT_BUF(uint8_t* target, const uint8_t* source, const RGBLDesc* desc);

#endif
