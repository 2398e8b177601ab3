/*
 * Line-planar colour rows to pixel triplets, for the renderers and the
 * true-colour exporters.
 */
#include "image/tlp.h"

uint8_t* RGBL_RGBT_BUF(uint8_t* target, const uint8_t* source, const RGBLDesc* desc) {
    const uint32_t w = desc->width;
    if (w == 0)
        return target;
    const uint32_t row_bytes = 3 * w;
    const uint32_t rows = desc->bytes / row_bytes;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* red = source + row_bytes * r;
        const uint8_t* green = red + w;
        const uint8_t* blue = green + w;
        uint8_t* out = target + row_bytes * r;
        for (uint32_t j = 0; j < w; ++j) {
            out[3 * j] = red[j];
            out[3 * j + 1] = green[j];
            out[3 * j + 2] = blue[j];
        }
    }
    return target;
}
