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
constexpr int right_share(int e) {
    return (7 * e) >> 4;
}
constexpr int below_share(int e) {
    return (5 * e) >> 4;
}
constexpr int below_left_share(int e) {
    return (3 * e) >> 4;
}
constexpr int below_right_share(int e) {
    const int s1 = e >> 4;
    return s1 + (e - (below_share(e) + right_share(e) + s1 + below_left_share(e)));
}

/* A gray line is dithered in two steps: along the line, each pixel's error is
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

namespace {

/* The shares of an error e = q - palette value (-255..255, taken as a
 * byte), looked up at e + 255: the carry to the next pixel with the 1 of
 * its working value, and the shares below left, below and below right
 * (the rest included) in the 16-bit lanes 0, 1 and 2 of a word, each
 * raised by 256 so that no lane goes negative. */
struct ShareTable {
    intptr_t right_plus1[511];
    uint64_t below[511];
};

constexpr ShareTable make_share_table() {
    ShareTable t{};
    for (int d = -255; d <= 255; ++d) {
        const int e = static_cast<int8_t>(d);
        t.right_plus1[d + 255] = right_share(e) + 1;
        t.below[d + 255] = static_cast<uint64_t>(256 + below_left_share(e)) |
                           static_cast<uint64_t>(256 + below_share(e)) << 16 |
                           static_cast<uint64_t>(256 + below_right_share(e)) << 32;
    }
    return t;
}

constexpr ShareTable SHARES = make_share_table();

/* One component of the colour dithering along a line. The shares go
 * straight into the error row: lanes 0, 1 and 2 of the word collect the
 * errors of pixels x - 1, x and x + 1 of the row, and that of x - 1 is
 * complete once pixel x has given it its below-left share (each error takes
 * three shares, so a lane stays below 65536 and its low byte is the 8-bit
 * sum). The last pixel's error is finished after the line: the same bytes
 * as spread_errors gives in a second pass. The row can be the one the line
 * reads its errors from above from: pixel x reads its own errors, which
 * nothing then needs, and writes those of x - 1. */
struct Diffusion {
    intptr_t carry = 1; /* to the next pixel, with the 1 of its working value */
    uint64_t lanes = 0;

    /* Hands on the error of pixel x, e + 255, with left the error of
     * pixel x - 1 in the row; x == 0 has no below-left neighbour. */
    template <bool First> void hand_on(intptr_t e, int8_t* left) {
        lanes += SHARES.below[e];
        if (!First)
            *left = static_cast<int8_t>(lanes);
        lanes >>= 16;
        carry = SHARES.right_plus1[e];
    }
    void end_line(int8_t* last) const { *last = static_cast<int8_t>(lanes); }
};

/* A working value before it wraps to 8 bits: input >> 2 (0..63) plus an
 * error byte plus a carry with its 1 (-55..56), so -183..246; or, where
 * the input and the error byte were first added into a byte, that byte plus
 * the carry, so -55..311. The tables by working value take it from
 * VALUE_LOW on, each entry that of the value's byte. */
#define VALUE_LOW 184
#define VALUE_SPAN 496

/* What the colour dithering of a call looks up: by working value the
 * clamped value, plus 255 for the error, and its part of the colour table
 * index for each component; the palette and the colour table. */
struct ColorLookup {
    intptr_t clamp_255[VALUE_SPAN];
    uint16_t index_r[VALUE_SPAN];
    uint16_t index_g[VALUE_SPAN];
    uint16_t index_b[VALUE_SPAN];
    uint8_t pal_r[256];
    uint8_t pal_g[256];
    uint8_t pal_b[256];
    const uint8_t* table;
};

/* One line of a colour dithering: pixel x has its components at
 * in[step x], in[step x + gap] and in[step x + 2 gap]. The error row,
 * shared by the lines of a call, holds the errors of each component of
 * each pixel in the same places as the line: those from above, replaced by
 * those for the next line. A line whose errors from above are final when it
 * starts has them added to its input first (add_errors), and its pixels
 * take the sums (Summed). */
template <uint32_t Step> struct ColorLine {
    uint8_t* in;
    uint8_t* out;
    Diffusion dr, dg, db;

    /* The input byte >> 2 plus the error byte, in place of the input. */
    void add_errors(const int8_t* row, uint32_t w) {
        for (uint32_t i = 0; i < 3 * w; ++i)
            in[i] = static_cast<uint8_t>((in[i] >> 2) + static_cast<uint8_t>(row[i]));
    }

    template <bool First, bool Summed>
    void pixel(uint32_t x, int8_t* row, uint32_t gap, const ColorLookup& t) {
        /* Working values wrap in 8 bits; the tables do it, and the clamp
         * table sorts them. */
        const uint32_t o = Step * x;
        const uint8_t* px = in + o;
        int8_t* e = row + o;
        intptr_t vr, vg, vb;
        if (Summed) {
            vr = VALUE_LOW + static_cast<intptr_t>(px[0]) + dr.carry;
            vg = VALUE_LOW + static_cast<intptr_t>(px[gap]) + dg.carry;
            vb = VALUE_LOW + static_cast<intptr_t>(px[2 * gap]) + db.carry;
        } else {
            vr = VALUE_LOW + static_cast<intptr_t>(px[0] >> 2) + e[0] + dr.carry;
            vg = VALUE_LOW + static_cast<intptr_t>(px[gap] >> 2) + e[gap] + dg.carry;
            vb = VALUE_LOW + static_cast<intptr_t>(px[2 * gap] >> 2) + e[2 * gap] + db.carry;
        }
        const uint8_t p = t.table[t.index_r[vr] + t.index_g[vg] + t.index_b[vb]];
        out[x] = static_cast<uint8_t>(p + 1);
        dr.hand_on<First>(t.clamp_255[vr] - t.pal_r[p], e - Step);
        dg.hand_on<First>(t.clamp_255[vg] - t.pal_g[p], e - Step + gap);
        db.hand_on<First>(t.clamp_255[vb] - t.pal_b[p], e - Step + 2 * gap);
    }
    void end_line(int8_t* row, uint32_t w, uint32_t gap) const {
        int8_t* last = row + Step * (w - 1);
        dr.end_line(last);
        dg.end_line(last + gap);
        db.end_line(last + 2 * gap);
    }
    /* The whole line, alone. */
    void run(int8_t* row, uint32_t w, uint32_t gap, const ColorLookup& t) {
        add_errors(row, w);
        pixel<true, true>(0, row, gap, t);
        for (uint32_t x = 1; x < w; ++x)
            pixel<false, true>(x, row, gap, t);
        end_line(row, w, gap);
    }
};

/* dither_fscolor over lines of triplets (step 3, gap 1) or of three planes
 * (step 1, gap width). Every line works in place in error row 1. Two lines
 * are dithered side by side, the second two pixels behind the first: its
 * pixel x needs the first line's errors for pixels up to x, final once the
 * first line is past x + 1, and writes only errors the first line is done
 * with. So the two lines' chains of look-ups overlap. The first line of a
 * call goes alone, since the output of its successor lands on its input. */
template <bool Planar>
void dither_color_lines(uint8_t* buf, int8_t* err, uint32_t w, uint32_t lines, uint32_t row_len,
                        const uint8_t* clamp, const uint8_t* table, const uint8_t* pal_r,
                        const uint8_t* pal_g, const uint8_t* pal_b) {
    if (w == 0 || lines == 0)
        return;
    constexpr uint32_t step = Planar ? 1 : 3;
    const uint32_t gap = Planar ? w : 1;
    ColorLookup t;
    for (int i = 0; i < VALUE_SPAN; ++i) {
        const uint8_t q = clamp[static_cast<uint8_t>(i - VALUE_LOW)];
        const auto half = static_cast<uint16_t>(q >> 1);
        t.clamp_255[i] = q + 255;
        t.index_r[i] = static_cast<uint16_t>(half << 10);
        t.index_g[i] = static_cast<uint16_t>(half << 5);
        t.index_b[i] = half;
    }
    std::memcpy(t.pal_r, pal_r, sizeof t.pal_r);
    std::memcpy(t.pal_g, pal_g, sizeof t.pal_g);
    std::memcpy(t.pal_b, pal_b, sizeof t.pal_b);
    t.table = table;
    int8_t* row = err + row_len;
    using Line = ColorLine<step>;
    auto line_at = [&](uint32_t line) {
        return Line{buf + 3 * w * line, buf + w * line, {}, {}, {}};
    };

    line_at(0).run(row, w, gap, t);
    for (uint32_t line = 1; line < lines; line += 2) {
        Line a = line_at(line);
        if (line + 1 == lines) {
            a.run(row, w, gap, t);
            break;
        }
        Line b = line_at(line + 1);
        a.add_errors(row, w);
        a.template pixel<true, true>(0, row, gap, t);
        uint32_t bx = 0; /* the next pixel of the second line */
        if (w > 1)
            a.template pixel<false, true>(1, row, gap, t);
        if (w > 2) {
            a.template pixel<false, true>(2, row, gap, t);
            b.template pixel<true, false>(0, row, gap, t);
            bx = 1;
            for (uint32_t x = 3; x < w; ++x, ++bx) {
                a.template pixel<false, true>(x, row, gap, t);
                b.template pixel<false, false>(bx, row, gap, t);
            }
        }
        a.end_line(row, w, gap);
        if (bx == 0)
            b.template pixel<true, false>(bx++, row, gap, t);
        for (; bx < w; ++bx)
            b.template pixel<false, false>(bx, row, gap, t);
        b.end_line(row, w, gap);
    }
}

} // namespace

void dither_fscolor(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines, uint32_t row_len,
                    const uint8_t* clamp, const uint8_t* table, const uint8_t* pal_r,
                    const uint8_t* pal_g, const uint8_t* pal_b) {
    dither_color_lines<false>(buf, err, width, lines, row_len, clamp, table, pal_r, pal_g, pal_b);
}

void dither_fscolor_planes(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines,
                           uint32_t row_len, const uint8_t* clamp, const uint8_t* table,
                           const uint8_t* pal_r, const uint8_t* pal_g, const uint8_t* pal_b) {
    dither_color_lines<true>(buf, err, width, lines, row_len, clamp, table, pal_r, pal_g, pal_b);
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
