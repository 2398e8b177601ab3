/*
 * The per-pixel work of rendering.
 */
#include "render/rendmath.h"

#include <climits>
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

/* What the line below receives at column x from the errors e of a line:
 * 5/16 of e[x], 3/16 of e[x + 1] and 1/16 and the rest of e[x - 1], as a
 * byte. With e[-1] and e[width] zero, the first pixel's below-left share is
 * lost, the last pixel hands on only its below and below-left shares and
 * nothing crosses into the next line's first pixel. */
inline int8_t error_below(const int8_t* e, intptr_t x) {
    return static_cast<int8_t>(below_share(e[x]) + below_left_share(e[x + 1]) +
                               below_right_share(e[x - 1]));
}

/* The shares of an error e below left, below and below right of its pixel
 * in the 16-bit lanes 0, 1 and 2 of a word, each raised by 256 so that no
 * lane goes negative. A line that hands its errors on as it goes adds the
 * word of each pixel to a running word whose lane 0 is then complete (three
 * shares and 768, which leaves the low byte alone), stores that byte and
 * shifts the word down one lane. */
constexpr uint64_t below_lanes(int e) {
    return static_cast<uint64_t>(256 + below_left_share(e)) |
           static_cast<uint64_t>(256 + below_share(e)) << 16 |
           static_cast<uint64_t>(256 + below_right_share(e)) << 32;
}

/* Working values of the dithering before they wrap to 8 bits: a sum byte
 * (input >> 2 plus the error from above) plus a carry, -56..56 with the 1
 * that the colour working value adds. The tables by working value take it
 * from VALUE_LOW on, each entry standing for the value's byte. */
#define VALUE_LOW 56
#define VALUE_SPAN (VALUE_LOW + 256 + 56)

/* Errors are looked up as q + 256 - palette value, 1..511; the low byte is
 * the signed error byte. */
#define ERROR_SPAN 512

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

void find_closest8(uint8_t r, uint8_t g, uint8_t b, const uint8_t* candidates, const uint16_t* sq,
                   int count, int found[8]) {
    /* One 16-bit lane for each blue: distances are at most 3 x 63 x 63,
     * and the blue differences' squares are those of the table. */
    typedef int16_t Lanes __attribute__((vector_size(16)));
    auto all = [](int v) {
        const int16_t s = static_cast<int16_t>(v);
        return Lanes{s, s, s, s, s, s, s, s};
    };
    const Lanes target = all(b) + Lanes{0, 1, 2, 3, 4, 5, 6, 7};
    Lanes best = all(INT16_MAX);
    Lanes at = all(1);
    for (int k = 1; k <= count; ++k) {
        const uint8_t* c = candidates + 3 * k;
        const int dr = static_cast<int8_t>(c[0] - r);
        const int dg = static_cast<int8_t>(c[1] - g);
        const Lanes db = all(c[2]) - target;
        const Lanes e = all(sq[dr < 0 ? -dr : dr] + sq[dg < 0 ? -dg : dg]) + db * db;
        const Lanes nearer = e < best;
        best = nearer ? e : best;
        at = nearer ? all(k) : at;
    }
    for (int k = 0; k < 8; ++k)
        found[k] = at[k];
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

/*
 * Colour dithering. Every pixel waits for the carries of its left
 * neighbour, which come out of a chain of look-ups (working value, colour
 * table, palette, carry), so the lines are dithered in pairs, the second
 * line one pixel behind the first, and the two chains overlap.
 *
 * The first line of a pair (a) starts from its input >> 2 plus the errors
 * from above and hands its errors down to the second (b) as it goes, into
 * b's sums (input >> 2), which are complete for column x once a is past
 * x + 1. Line b keeps its errors; after the pair they are spread into the
 * sums of the next pair's line a, or into the error row when the call
 * ends. The sums, errors and outputs of a pair are held one plane per
 * component in module buffers, so that one index reaches all of them.
 */
namespace {

/* By working value: this component's part of the colour table index, and
 * the clamped value q + 256. */
struct DitherValue {
    uint32_t cell;
    uint32_t q256;
};

struct ColorDither {
    DitherValue values[3][VALUE_SPAN];
    /* By error + 256: the place in values from which the next pixel looks
     * up its working sum, with the carry (7/16 of the error) and the 1 of
     * the working value taken in. */
    const DitherValue* carry_to[3][ERROR_SPAN];
    uint64_t below[ERROR_SPAN];
    uint8_t pal[3][256];
    /* The colour table of the call, reached like the rest from one base. */
    uint8_t table[32768];
    uint8_t sum_a[3][DITHER_MAX_WIDTH];
    uint8_t sum_b[3][DITHER_MAX_WIDTH];
    /* Line b's errors, from index 1; 0 and width + 1 stay zero. */
    int8_t err_b[3][DITHER_MAX_WIDTH + 2];
    uint8_t out_a[DITHER_MAX_WIDTH];
    uint8_t out_b[DITHER_MAX_WIDTH];
};
ColorDither color_dither;

/* The tables of a call from its clamp table, colour table and palette;
 * those by error are the same for every call and are made at the first. */
void build_color_tables(const uint8_t* clamp, const uint8_t* table, const uint8_t* pal_r,
                        const uint8_t* pal_g, const uint8_t* pal_b) {
    ColorDither& d = color_dither;
    std::memcpy(d.table, table, sizeof d.table);
    std::memcpy(d.pal[0], pal_r, 256);
    std::memcpy(d.pal[1], pal_g, 256);
    std::memcpy(d.pal[2], pal_b, 256);
    for (int k = 0; k < 3; ++k) {
        const int shift = 10 - 5 * k;
        for (int i = 0; i < VALUE_SPAN; ++i) {
            const uint8_t q = clamp[static_cast<uint8_t>(i - VALUE_LOW)];
            d.values[k][i] = {static_cast<uint32_t>(((q >> 1) & 31) << shift),
                              static_cast<uint32_t>(q + 256)};
        }
    }
    if (d.carry_to[0][0] != nullptr)
        return;
    for (int e = 0; e < ERROR_SPAN; ++e) {
        for (int k = 0; k < 3; ++k)
            d.carry_to[k][e] = &d.values[k][VALUE_LOW + right_share(static_cast<int8_t>(e)) + 1];
        d.below[e] = below_lanes(static_cast<int8_t>(e));
    }
}

struct ColorLine {
    const DitherValue* carry[3];
    uint64_t lanes[3]; /* line a: the errors on their way to line b */
};

ColorLine line_start(void) {
    const ColorDither& d = color_dither;
    return {{&d.values[0][VALUE_LOW + 1], &d.values[1][VALUE_LOW + 1], &d.values[2][VALUE_LOW + 1]},
            {0, 0, 0}};
}

/* Pixel x of line a (A) or b of the pair; First: x is 0 and has no
 * below-left neighbour. */
template <bool A, bool First>
inline __attribute__((always_inline)) void color_pixel(intptr_t x, ColorLine& l) {
    ColorDither& d = color_dither;
    uint8_t(&sum)[3][DITHER_MAX_WIDTH] = A ? d.sum_a : d.sum_b;
    const DitherValue& vr = l.carry[0][sum[0][x]];
    const DitherValue& vg = l.carry[1][sum[1][x]];
    const DitherValue& vb = l.carry[2][sum[2][x]];
    const uint32_t p = d.table[static_cast<uint64_t>(vr.cell) + static_cast<uint64_t>(vg.cell) +
                               static_cast<uint64_t>(vb.cell)];
    (A ? d.out_a : d.out_b)[x] = static_cast<uint8_t>(p + 1);
    const uint32_t e[3] = {vr.q256 - d.pal[0][p], vg.q256 - d.pal[1][p], vb.q256 - d.pal[2][p]};
    for (int k = 0; k < 3; ++k)
        l.carry[k] = d.carry_to[k][e[k]];
    for (int k = 0; k < 3; ++k) {
        if (A) {
            l.lanes[k] += d.below[e[k]];
            if (!First)
                d.sum_b[k][x - 1] =
                    static_cast<uint8_t>(d.sum_b[k][x - 1] + static_cast<uint8_t>(l.lanes[k]));
            l.lanes[k] >>= 16;
        } else {
            d.err_b[k][x + 1] = static_cast<int8_t>(e[k]);
        }
    }
}

/* Dithers line a of the pair, and line b one pixel behind it when there is
 * one; line a alone leaves its errors in sum_b. */
void dither_pair(intptr_t w, bool pair) {
    ColorDither& d = color_dither;
    ColorLine a = line_start(), b = line_start();
    color_pixel<true, true>(0, a);
    if (pair) {
        for (intptr_t x = 1; x < w; ++x) {
            color_pixel<true, false>(x, a);
            color_pixel<false, false>(x - 1, b);
        }
    } else {
        for (intptr_t x = 1; x < w; ++x)
            color_pixel<true, false>(x, a);
    }
    for (int k = 0; k < 3; ++k)
        d.sum_b[k][w - 1] =
            static_cast<uint8_t>(d.sum_b[k][w - 1] + static_cast<uint8_t>(a.lanes[k]));
    if (pair)
        color_pixel<false, false>(w - 1, b);
}

/* dither_fscolor over lines whose pixel x has its components at
 * in[Step x], in[Step x + gap] and in[Step x + 2 gap]: triplets (step 3,
 * gap 1) or three planes (step 1, gap width). */
template <intptr_t Step>
int dither_color_lines(uint8_t* buf, int8_t* err, uint32_t width, uint32_t lines, uint32_t row_len,
                       const uint8_t* clamp, const uint8_t* table, const uint8_t* pal_r,
                       const uint8_t* pal_g, const uint8_t* pal_b) {
    if (width > DITHER_MAX_WIDTH)
        return -1;
    if (width == 0 || lines == 0)
        return 0;
    ColorDither& d = color_dither;
    build_color_tables(clamp, table, pal_r, pal_g, pal_b);
    const intptr_t w = width;
    const intptr_t gap = Step == 1 ? w : 1;
    /* Row 1 of err, one plane of width + 1 errors per component, holds the
     * errors from above when a call starts and when it ends. */
    int8_t* row = err + row_len;
    bool above_in_row = true;
    for (uint32_t line = 0; line < lines; line += 2) {
        const bool pair = line + 1 < lines;
        const uint8_t* in = buf + 3 * w * line;
        for (int k = 0; k < 3; ++k) {
            const uint8_t* in_a = in + k * gap;
            uint8_t* sum_a = d.sum_a[k];
            uint8_t* sum_b = d.sum_b[k];
            if (above_in_row) {
                const int8_t* above = row + k * (w + 1);
                for (intptr_t x = 0; x < w; ++x)
                    sum_a[x] = static_cast<uint8_t>((in_a[Step * x] >> 2) + above[x]);
            } else {
                const int8_t* e = d.err_b[k] + 1;
                for (intptr_t x = 0; x < w; ++x)
                    sum_a[x] = static_cast<uint8_t>((in_a[Step * x] >> 2) + error_below(e, x));
            }
            if (pair) {
                const uint8_t* in_b = in_a + 3 * w;
                for (intptr_t x = 0; x < w; ++x)
                    sum_b[x] = static_cast<uint8_t>(in_b[Step * x] >> 2);
            } else {
                std::memset(sum_b, 0, w);
            }
            d.err_b[k][w + 1] = 0;
        }
        dither_pair(w, pair);
        /* The outputs land on input that the pair has read. */
        std::memcpy(buf + w * line, d.out_a, w);
        if (pair)
            std::memcpy(buf + w * (line + 1), d.out_b, w);
        else
            for (int k = 0; k < 3; ++k)
                std::memcpy(row + k * (w + 1), d.sum_b[k], w);
        above_in_row = !pair;
    }
    if (!above_in_row)
        for (int k = 0; k < 3; ++k)
            for (intptr_t x = 0; x < w; ++x)
                row[k * (w + 1) + x] = error_below(d.err_b[k] + 1, x);
    return 0;
}

} // namespace

int dither_fscolor(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines, uint32_t row_len,
                   const uint8_t* clamp, const uint8_t* table, const uint8_t* pal_r,
                   const uint8_t* pal_g, const uint8_t* pal_b) {
    return dither_color_lines<3>(buf, err, width, lines, row_len, clamp, table, pal_r, pal_g,
                                 pal_b);
}

int dither_fscolor_planes(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines,
                          uint32_t row_len, const uint8_t* clamp, const uint8_t* table,
                          const uint8_t* pal_r, const uint8_t* pal_g, const uint8_t* pal_b) {
    return dither_color_lines<1>(buf, err, width, lines, row_len, clamp, table, pal_r, pal_g,
                                 pal_b);
}

/*
 * Gray dithering, two lines at a time as in colour: line a starts from its
 * input >> 2 plus the errors from above in row 1 and hands its errors to
 * line b through row 0 as it goes; line b, one pixel behind, takes them
 * with its input and leaves its own in row 1. A line alone leaves its
 * errors in row 1 too, where it has read the errors from above before.
 * Here one table read by working value gives the pixel, the shares below
 * and the next pixel's carry.
 */
namespace {

struct GrayDither {
    intptr_t next[VALUE_SPAN]; /* the next pixel's carry, from VALUE_LOW */
    uint64_t below[VALUE_SPAN];
    intptr_t white[VALUE_SPAN];
};
GrayDither gray_dither;

struct GrayLine {
    intptr_t carry;
    uint64_t lanes;
};

/* Pixel px of a line, its working sum there (or, With_Above, its input
 * >> 2 to be added to above), its errors to below[-1]. */
template <bool First, bool With_Above>
inline __attribute__((always_inline)) void gray_pixel(uint8_t* px, const int8_t* above,
                                                      int8_t* below, GrayLine& l) {
    const GrayDither& d = gray_dither;
    const uint8_t sum = With_Above ? static_cast<uint8_t>(*px + *above) : *px;
    const intptr_t v = l.carry + sum;
    *px = static_cast<uint8_t>(d.white[v]);
    l.lanes += d.below[v];
    if (!First)
        below[-1] = static_cast<int8_t>(l.lanes);
    l.lanes >>= 16;
    l.carry = d.next[v];
}

} // namespace

void dither_fsgray(uint8_t* buf, int8_t* err, uint16_t width, uint32_t lines, uint32_t row_len,
                   const uint8_t* clamp) {
    GrayDither& d = gray_dither;
    for (int i = 0; i < VALUE_SPAN; ++i) {
        const uint8_t q = clamp[static_cast<uint8_t>(i - VALUE_LOW)];
        const int white = q > 31 ? 1 : 0;
        const int e = static_cast<int8_t>(q - 63 * white);
        d.next[i] = VALUE_LOW + right_share(e);
        d.below[i] = below_lanes(e);
        d.white[i] = white;
    }
    const intptr_t w = width;
    if (w == 0)
        return;
    int8_t* row0 = err;
    int8_t* row1 = err + row_len;
    for (uint32_t line = 0; line < lines; line += 2) {
        uint8_t* a = buf + w * line;
        for (intptr_t x = 0; x < w; ++x)
            a[x] = static_cast<uint8_t>((a[x] >> 2) + row1[x]);
        GrayLine la = {VALUE_LOW, 0};
        if (line + 1 == lines) {
            gray_pixel<true, false>(a, nullptr, row1, la);
            for (intptr_t x = 1; x < w; ++x)
                gray_pixel<false, false>(a + x, nullptr, row1 + x, la);
            row1[w - 1] = static_cast<int8_t>(la.lanes);
            break;
        }
        uint8_t* b = a + w;
        for (intptr_t x = 0; x < w; ++x)
            b[x] = static_cast<uint8_t>(b[x] >> 2);
        GrayLine lb = {VALUE_LOW, 0};
        gray_pixel<true, false>(a, nullptr, row0, la);
        if (w > 1) {
            gray_pixel<false, false>(a + 1, nullptr, row0 + 1, la);
            gray_pixel<true, true>(b, row0, row1, lb);
        }
        for (intptr_t x = 2; x < w; ++x) {
            gray_pixel<false, false>(a + x, nullptr, row0 + x, la);
            gray_pixel<false, true>(b + x - 1, row0 + x - 1, row1 + x - 1, lb);
        }
        row0[w - 1] = static_cast<int8_t>(la.lanes);
        if (w == 1)
            gray_pixel<true, true>(b, row0, row1, lb);
        else
            gray_pixel<false, true>(b + w - 1, row0 + w - 1, row1 + w - 1, lb);
        row1[w - 1] = static_cast<int8_t>(lb.lanes);
    }
}

void process_opgray(uint8_t* buf, const uint8_t* table, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* t = buf + 3 * i;
        const uint16_t y = static_cast<uint16_t>((30u * t[0] + 59u * t[1] + 11u * t[2]) / 100u);
        buf[i] = table[y];
    }
}
