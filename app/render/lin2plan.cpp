/*
 * Pixel layouts of the view window's strips.
 */
#include "render/lin2plan.h"

#include <cstring>

// Rearranges strips of pixels in caller-owned buffers and keeps no state between calls.
// BytesTo3Plane runs LinearToPlanar over the whole strip once per bit, so the source is walked
// three times while dest grows plane by plane; the other two functions stand alone. Pixels are
// shifted in from the right, so the first of eight ends up in bit 7: bits 1,0,0,0,0,0,0,1 become
// 0x81.
void LinearToPlanar(uint8_t* dest, const uint8_t* src, uint16_t /*unused*/, uint16_t count,
                    uint16_t bit) {
    for (uint32_t j = 0; j < count; ++j) {
        const uint8_t* p = src + 8 * j;
        uint8_t b = 0;
        for (int k = 0; k < 8; ++k)
            b = static_cast<uint8_t>(b << 1 | ((p[k] >> bit) & 1u));
        dest[j] = b;
    }
}

void BytesTo3Plane(uint8_t* dest, const uint8_t* src, uint16_t width, uint16_t lines,
                   uint16_t row_bytes) {
    for (uint16_t b = 0; b < 3; ++b) {
        const uint8_t* line = src;
        for (uint16_t y = 0; y < lines; ++y) {
            LinearToPlanar(dest, line, width, row_bytes, b);
            dest += row_bytes;
            line += width;
        }
    }
}

void fmt_to24(const uint8_t* src, uint8_t* dest, const uint8_t* pal, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = pal + 3u * src[i];
        // Scales 6 bits to 8: 63 becomes 252, not 255.
        dest[3 * i] = static_cast<uint8_t>(e[0] * 4u);
        dest[3 * i + 1] = static_cast<uint8_t>(e[1] * 4u);
        dest[3 * i + 2] = static_cast<uint8_t>(e[2] * 4u);
    }
}

UINT prep_blit(HFILE fh, uint8_t* src, uint8_t* dest, uint32_t read_count, uint16_t row_len,
               uint16_t src_stride, uint16_t rows, int16_t pad) {
    const UINT got = _lread(fh, src, read_count);
    /* What the file did not give is black, not what the buffer held from
     * the strip before. */
    const uint32_t have = got == static_cast<UINT>(HFILE_ERROR) ? 0 : got;
    if (have < read_count)
        std::memset(src + have, 0, read_count - have);
    for (uint16_t r = 0; r < rows; ++r) {
        std::memcpy(dest, src, row_len);
        dest += row_len;
        src += src_stride;
        // The pad comes on top of row_len, so dest then needs rows x (row_len + 1) bytes.
        if (pad != 0)
            *dest++ = 0;
    }
    return got;
}
