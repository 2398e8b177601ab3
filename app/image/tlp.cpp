/*
 * Line-planar colour rows to pixel triplets, for the renderers and the
 * true-colour exporters.
 */
#include "image/tlp.h"

#include <cstddef>

/* The interleaving takes a byte shuffle to run as vector instructions:
 * the function comes also built for processors that have one (SSSE3),
 * chosen when the program is loaded. */
#if defined(__x86_64__)
#define ALSO_FOR_SSSE3 __attribute__((target_clones("ssse3", "default")))
#else
#define ALSO_FOR_SSSE3
#endif

ALSO_FOR_SSSE3 uint8_t* RGBL_RGBT_BUF(uint8_t* target, const uint8_t* source,
                                      const RGBLDesc* desc) {
    const uint32_t w = desc->width;
    if (w == 0)
        return target;
    const uint32_t row_bytes = 3 * w;
    const uint32_t rows = desc->bytes / row_bytes;
    for (uint32_t r = 0; r < rows; ++r) {
        /* The target never overlaps the source: saying so, and counting
         * in size_t, lets the compiler vectorize the loop. */
        const uint8_t* __restrict red = source + row_bytes * r;
        const uint8_t* __restrict green = red + w;
        const uint8_t* __restrict blue = green + w;
        uint8_t* __restrict out = target + row_bytes * r;
        for (std::size_t j = 0; j < w; ++j) {
            out[3 * j] = red[j];
            out[3 * j + 1] = green[j];
            out[3 * j + 2] = blue[j];
        }
    }
    return target;
}
