/*
 * Ordered dithering to 8 colours.
 */
#include "render/dithbayr.h"

// Reduces RGB triplets to 3-bit colours by testing all three components of a pixel against one
// threshold from a repeating matrix.
const uint8_t Pattern[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

void DitherBayerA(uint8_t* dest, const uint8_t* src, uint16_t line_bytes, uint16_t lines,
                  uint16_t first_line) {
    const uint32_t pixels = line_bytes / 3u;
    for (uint32_t y = 0; y < lines; ++y) {
        const uint32_t row = (y + first_line) % 8;
        const uint8_t* in = src + static_cast<uint32_t>(line_bytes) * y;
        uint8_t* out = dest + pixels * y;
        for (uint32_t x = 0; x < pixels; ++x) {
            const uint8_t t = Pattern[x % 8][row];
            // At threshold 48, 200 becomes 50 and sets its bit, while 192 becomes 48 and does not.
            out[x] = static_cast<uint8_t>(((in[3 * x] >> 2) > t ? 4 : 0) |
                                          ((in[3 * x + 1] >> 2) > t ? 2 : 0) |
                                          ((in[3 * x + 2] >> 2) > t ? 1 : 0));
        }
    }
}
