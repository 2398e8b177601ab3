/*
 * PCX run-length encoding. A run of equal bytes, at most 63 long, is
 * written as the byte itself when it is a single byte below 0xC0, else as
 * 0xC0 + length followed by the byte. No run crosses a line.
 */
#include "save/enc_pcx.h"

#include <bit>
#include <cstring>

#include "save/saveas.h"

uint32_t pcx_buf_count = 0;

namespace {

/* The packed bytes of one plane of a 16-colour line. */
uint8_t plane_bytes[PCX16_MAX_PLANE_BYTES];

/* Bit k (0..7) set where byte k of the 8 bytes at a differs from byte k of
 * the 8 bytes at b: the marks of the differing bytes, moved by one
 * multiplication from bit 7 of byte k to bit 56 + k, where no two products
 * overlap. */
inline unsigned differing_bytes8(const uint8_t* a, const uint8_t* b) {
    const uint64_t marks = nonzero_byte_marks(load_le64(a) ^ load_le64(b)) >> 7;
    return static_cast<unsigned>((marks * 0x0102040810204080ULL) >> 56);
}

/* The runs of the 64 bytes of the line from base: bit k set where byte
 * base + k is the last of its run, being the line's last byte or followed
 * by a different one. Bits past the line's end are clear. */
uint64_t run_ends(const uint8_t* line, uint32_t base, uint32_t length) {
    uint64_t ends = 0;
    uint32_t k = 0;
    /* Eight bytes at a time while the byte after them is in the line. */
    for (; k < 64 && base + k + 8 < length; k += 8)
        ends |= static_cast<uint64_t>(differing_bytes8(line + base + k, line + base + k + 1)) << k;
    for (; k < 64 && base + k < length; ++k) {
        const uint32_t j = base + k;
        if (j + 1 == length || line[j] != line[j + 1])
            ends |= uint64_t{1} << k;
    }
    return ends;
}

/* Writes a run of count bytes b: pieces of PCX_MAX_RUN, then the rest, a
 * single byte below 0xC0 as itself. The count is always written and a
 * single byte written over it, so that no branch depends on the pixels:
 * in a picture such a branch is mispredicted for a large share of the
 * runs. */
inline uint8_t* put_run(uint8_t* p, uint8_t b, uint32_t count) {
    for (; count > PCX_MAX_RUN; count -= PCX_MAX_RUN) {
        *p++ = static_cast<uint8_t>(0xC0 + PCX_MAX_RUN);
        *p++ = b;
    }
    const uint32_t counted = static_cast<uint32_t>(count != 1) | static_cast<uint32_t>(b >= 0xC0);
    p[0] = static_cast<uint8_t>(0xC0 + count);
    p[counted] = b;
    return p + 1 + counted;
}

} // namespace

int enc_pcx(const uint8_t* line, uint32_t length, HFILE fh, uint8_t* out) {
    uint8_t* p = out + pcx_buf_count;
    uint32_t start = 0; /* first byte of the run being gathered */
    for (uint32_t base = 0; base < length; base += 64) {
        for (uint64_t ends = run_ends(line, base, length); ends != 0; ends &= ends - 1) {
            const uint32_t end = base + static_cast<uint32_t>(std::countr_zero(ends)) + 1;
            p = put_run(p, line[start], end - start);
            start = end;
        }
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
