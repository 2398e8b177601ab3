/*
 * The per-pixel work of rendering.
 */
#include "render/rendmath.h"

#include <cstring>

uint16_t squares[64];

namespace {

/* The shares of a pixel's error: 7/16 to the next pixel, 5/16 below,
 * 3/16 below left and 1/16 below right, each rounded towards minus infinity
 * (arithmetic shifts), with the rounding rest also below right. */
inline int right_share(int e) {
    return (7 * e) >> 4;
}
inline int below_share(int e) {
    return (5 * e) >> 4;
}
inline int below_left_share(int e) {
    return (3 * e) >> 4;
}
inline int below_right_share(int e) {
    const int s1 = e >> 4;
    return s1 + (e - (below_share(e) + right_share(e) + s1 + below_left_share(e)));
}

/* A line is dithered in two steps: along the line, each pixel's error is
 * carried to the next pixel and kept in its place of the next error row;
 * then spread_errors turns that plane of the row into what the next line
 * receives: below[x] = 5/16 of e[x] + 3/16 of e[x + 1] + 1/16 and the rest
 * of e[x - 1], added with an 8-bit wrap. So the first pixel's below-left
 * share is lost, the last pixel hands on only its below and below-left
 * shares, and nothing crosses into the next line's first pixel. The byte
 * behind the plane (index width) is cleared. */
void spread_errors(int8_t* plane, uint32_t width) {
    int prev = 0; /* the error of pixel x - 1, none before the first */
    const uint32_t last = width - 1;
    for (uint32_t x = 0; x < last; ++x) {
        const int e = plane[x];
        plane[x] = static_cast<int8_t>(below_share(e) + below_left_share(plane[x + 1]) +
                                       below_right_share(prev));
        prev = e;
    }
    plane[last] = static_cast<int8_t>(below_share(plane[last]) + below_right_share(prev));
    plane[width] = 0;
}

} // namespace

void FillSquares(void) {
    for (int n = 0; n < 64; ++n)
        squares[n] = static_cast<uint16_t>(n * n);
}

int find_closesta(uint8_t r, uint8_t g, uint8_t b, const uint8_t* candidates, const uint16_t* sq,
                  int count) {
    uint16_t best = 0xFFFF;
    int found = 1;
    for (int k = 1; k <= count; ++k) {
        const uint8_t* c = candidates + 3 * k;
        const int dr = static_cast<int8_t>(c[0] - r);
        const int dg = static_cast<int8_t>(c[1] - g);
        const int db = static_cast<int8_t>(c[2] - b);
        const uint16_t e = static_cast<uint16_t>(sq[dr < 0 ? -dr : dr] + sq[dg < 0 ? -dg : dg] +
                                                 sq[db < 0 ? -db : db]);
        if (e < best) {
            best = e;
            found = k;
        }
    }
    return found;
}

void BuildClampTable(uint8_t clamp[256]) {
    for (int v = 0; v < 256; ++v)
        clamp[v] = static_cast<uint8_t>(v < 64 ? v : v < 128 ? 63 : 0);
}

void quantize_line(uint8_t* buf, const uint8_t* table, uint32_t count, uint8_t offset, int shift) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* t = buf + 3 * i;
        const uint32_t cell = (static_cast<uint32_t>(t[0] >> shift) << 10) +
                              (static_cast<uint32_t>(t[1] >> shift) << 5) +
                              static_cast<uint32_t>(t[2] >> shift);
        buf[i] = static_cast<uint8_t>(table[cell] + offset);
    }
}

void dither_fscolor(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines, uint32_t row_len,
                    const uint8_t* clamp, const uint8_t* table, const uint8_t* pal_r,
                    const uint8_t* pal_g, const uint8_t* pal_b) {
    const uint32_t w = width;
    const uint32_t plane = w + 1;
    const int8_t* row0_r = err;
    const int8_t* row0_g = err + plane;
    const int8_t* row0_b = err + 2 * plane;
    int8_t* row1_r = err + row_len;
    int8_t* row1_g = row1_r + plane;
    int8_t* row1_b = row1_r + 2 * plane;
    for (uint32_t line = 0; line < lines; ++line) {
        std::memcpy(err, err + row_len, row_len);
        const uint8_t* in = buf + 3 * w * line;
        uint8_t* out = buf + w * line;
        int carry_r = 0, carry_g = 0, carry_b = 0;
        for (uint32_t x = 0; x < w; ++x) {
            /* Working values wrap in 8 bits; the clamp table sorts them. */
            const uint8_t qr =
                clamp[static_cast<uint8_t>((in[3 * x] >> 2) + 1 + carry_r + row0_r[x])];
            const uint8_t qg =
                clamp[static_cast<uint8_t>((in[3 * x + 1] >> 2) + 1 + carry_g + row0_g[x])];
            const uint8_t qb =
                clamp[static_cast<uint8_t>((in[3 * x + 2] >> 2) + 1 + carry_b + row0_b[x])];
            const uint8_t p = table[((qr >> 1) << 10) + ((qg >> 1) << 5) + (qb >> 1)];
            out[x] = static_cast<uint8_t>(p + 1);
            const int8_t er = static_cast<int8_t>(qr - pal_r[p]);
            const int8_t eg = static_cast<int8_t>(qg - pal_g[p]);
            const int8_t eb = static_cast<int8_t>(qb - pal_b[p]);
            row1_r[x] = er;
            row1_g[x] = eg;
            row1_b[x] = eb;
            carry_r = right_share(er);
            carry_g = right_share(eg);
            carry_b = right_share(eb);
        }
        spread_errors(row1_r, w);
        spread_errors(row1_g, w);
        spread_errors(row1_b, w);
    }
}

void dither_fsgray(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines, uint32_t row_len,
                   const uint8_t* clamp) {
    /* What follows from a working value through the clamp table: the pixel
     * (white, level 63, from 32 on), its error and the share carried to
     * the next pixel. */
    uint8_t pixel_of[256];
    int8_t error_of[256];
    int8_t carry_of[256];
    for (int v = 0; v < 256; ++v) {
        const uint8_t q = clamp[v];
        const uint8_t white = q > 31 ? 1 : 0;
        pixel_of[v] = white;
        error_of[v] = static_cast<int8_t>(q - 63 * white);
        carry_of[v] = static_cast<int8_t>(right_share(error_of[v]));
    }
    const uint32_t w = width;
    const int8_t* row0 = err;
    int8_t* row1 = err + row_len;
    for (uint32_t line = 0; line < lines; ++line) {
        std::memcpy(err, row1, row_len);
        uint8_t* px = buf + w * line;
        int carry = 0;
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t v = static_cast<uint8_t>((px[x] >> 2) + carry + row0[x]);
            px[x] = pixel_of[v];
            row1[x] = error_of[v];
            carry = carry_of[v];
        }
        spread_errors(row1, w);
    }
}

void process_opgray(uint8_t* buf, const uint8_t* table, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* t = buf + 3 * i;
        const uint16_t y = static_cast<uint16_t>((30u * t[0] + 59u * t[1] + 11u * t[2]) / 100u);
        buf[i] = table[y];
    }
}
