/*
 * Line-planar colour rows to pixel triplets, for the renderers and the
 * true-colour exporters.
 */
#include "image/tlp.h"

#include <cstddef>

namespace {

/* One body for every build below: each inlines it under its own
 * instruction set. */
__attribute__((always_inline)) inline uint8_t*
interleave_rows(uint8_t* target, const uint8_t* source, const RGBLDesc* desc) {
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

uint8_t* interleave_plain(uint8_t* target, const uint8_t* source, const RGBLDesc* desc) {
    return interleave_rows(target, source, desc);
}

using Interleave = uint8_t* (*)(uint8_t*, const uint8_t*, const RGBLDesc*);

/* The interleaving takes a byte shuffle to run as vector instructions: it
 * comes also built for processors that have one (SSSE3), and the build is
 * chosen once, on the first call. A plain function pointer rather
 * than the compilers' own clones, which not every compiler links when the
 * function is called from another file. */
#if defined(__x86_64__)
__attribute__((target("ssse3"))) uint8_t* interleave_ssse3(uint8_t* target, const uint8_t* source,
                                                           const RGBLDesc* desc) {
    return interleave_rows(target, source, desc);
}

Interleave choose_interleave() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") ? interleave_ssse3 : interleave_plain;
}
#else
Interleave choose_interleave() {
    return interleave_plain;
}
#endif

} // namespace

uint8_t* RGBL_RGBT_BUF(uint8_t* target, const uint8_t* source, const RGBLDesc* desc) {
    static const Interleave interleave = choose_interleave();
    return interleave(target, source, desc);
}
