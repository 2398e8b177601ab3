/*
 * PCX run-length encoding. A run of equal bytes, at most 63 long, is
 * written as the byte itself when it is a single byte below 0xC0, else as
 * 0xC0 + length followed by the byte. No run crosses a line.
 */
#include "save/enc_pcx.h"

#include <cstring>

#include "save/saveas.h"

uint32_t pcx_buf_count = 0;

namespace {

/* The packed bytes of one plane of a 16-colour line. */
uint8_t plane_bytes[PCX16_MAX_PLANE_BYTES];

} // namespace

int enc_pcx(const uint8_t* line, uint32_t length, HFILE fh, uint8_t* out) {
    uint8_t* p = out + pcx_buf_count;
    uint32_t i = 0;
    while (i < length) {
        const uint8_t b = line[i];
        uint32_t run = 1;
        while (run < PCX_MAX_RUN && i + run < length && line[i + run] == b)
            ++run;
        if (run == 1 && b < 0xC0) {
            *p++ = b;
        } else {
            *p++ = static_cast<uint8_t>(0xC0 + run);
            *p++ = b;
        }
        i += run;
    }
    pcx_buf_count = static_cast<uint32_t>(p - out);
    if (pcx_buf_count > PCX_FLUSH_LIMIT)
        return pcxbuf_flush(fh, out);
    return 1;
}

int pcxbuf_flush(HFILE fh, uint8_t* out) {
    const uint32_t count = pcx_buf_count;
    pcx_buf_count = 0;
    return put_strip(out, count, fh);
}

uint32_t pcx16_plane_bytes(uint16_t width) {
    const uint32_t bytes = (width + 7u) / 8u;
    return bytes + (bytes & 1u);
}

int enc_pcx16(const uint8_t* row, uint8_t* out, uint8_t* work, uint16_t width, HFILE fh,
              int colour) {
    const uint32_t count = pcx16_plane_bytes(width);
    if (count > PCX16_MAX_PLANE_BYTES)
        return 0;
    std::memcpy(work, row, width);
    const uint8_t bias = colour != 0 ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        for (uint32_t j = 0; j < count; ++j) {
            const uint8_t* px = work + 8 * j;
            unsigned v = 0;
            for (int bit = 0; bit < 8; ++bit)
                v = (v << 1) | ((static_cast<uint8_t>(px[bit] - bias) >> k) & 1u);
            plane_bytes[j] = static_cast<uint8_t>(v);
        }
        if (enc_pcx(plane_bytes, count, fh, out) == 0)
            return 0;
    }
    return 1;
}
