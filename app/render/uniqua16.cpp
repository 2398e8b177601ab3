/*
 * Uniform reduction to 8 colours.
 */
#include "render/uniqua16.h"

// Output rows follow each other without padding, and leftover bytes of a line that make no whole
// triplet are skipped. The triplet (200, 90, 130) has top bits 1, 0, 1 and gives 5.
void UniformQuant16A(uint8_t* dest, const uint8_t* src, uint16_t line_bytes, uint16_t lines) {
    const uint32_t pixels = line_bytes / 3u;
    for (uint32_t y = 0; y < lines; ++y) {
        const uint8_t* in = src + static_cast<uint32_t>(line_bytes) * y;
        uint8_t* out = dest + pixels * y;
        for (uint32_t x = 0; x < pixels; ++x)
            out[x] = static_cast<uint8_t>(((in[3 * x] >> 7) << 2) | ((in[3 * x + 1] >> 7) << 1) |
                                          (in[3 * x + 2] >> 7));
    }
}
