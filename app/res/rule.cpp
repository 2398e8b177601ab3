/*
 * The ruler bitmaps, drawn when the program is compiled from the scales'
 * tick tables and a small digit font drawn as text.
 *
 * A top ruler has its ticks rising from its bottom edge, the numbers above
 * them; a left ruler has its ticks reaching left from its right edge, the
 * numbers to their left. Both sit against the bed, their pixel 0 at the
 * bed's edge. Inch scales: ticks at every inch, half, quarter and eighth
 * inch, numbered 1 to 11. Centimetre scales: ticks at every centimetre and
 * half centimetre, numbered 1 to 27; the millimetre scales add a tick for
 * every millimetre. The numbers stop there even where a ruler is longer;
 * the window shows only its first 106 columns or 164 rows.
 */
#include "res/rule.h"

namespace {

/* Digits 3 pixels wide and 5 high, one pixel apart in a number. */
#define DIGIT_W 3
#define DIGIT_H 5
constexpr const char* digit_font[10][DIGIT_H] = {
    {"XXX", "X X", "X X", "X X", "XXX"}, {" X ", "XX ", " X ", " X ", "XXX"},
    {"XXX", "  X", "XXX", "X  ", "XXX"}, {"XXX", "  X", " XX", "  X", "XXX"},
    {"X X", "X X", "XXX", "  X", "  X"}, {"XXX", "X  ", "XXX", "  X", "XXX"},
    {"XXX", "X  ", "XXX", "X X", "XXX"}, {"XXX", "  X", "  X", " X ", " X "},
    {"XXX", "X X", "XXX", "X X", "XXX"}, {"XXX", "X X", "XXX", "  X", "XXX"},
};

/* Tick lengths in pixels from the edge at the bed. A millimetre is about
 * one pixel here, so the millimetre ticks alternate in length to stay
 * apart. */
#define TICK_MAJOR 10  /* inch or centimetre: the numbered ticks */
#define TICK_HALF 8    /* half inch or half centimetre */
#define TICK_QUARTER 6 /* quarter inch or even millimetre */
#define TICK_SMALL 4   /* eighth inch or odd millimetre */
#define NUMBER_GAP 1   /* clear pixels between a number and the longest ticks */

/* One kind of tick of a scale: at every every-th division. */
struct Tick {
    int every; /* in divisions */
    int length;
};

/* A scale: its divisions per inch as a fraction (eighth inches 8/1, half
 * centimetres 508/100, millimetres 254/10), its tick kinds from the
 * longest, the divisions from one number to the next and the last number. */
struct Scale {
    int div_num, div_den; /* divisions per inch = div_num / div_den */
    Tick ticks[4];
    int tick_count;
    int per_number;
    int last_number;
};

constexpr Scale inch_scale = {
    8, 1, {{8, TICK_MAJOR}, {4, TICK_HALF}, {2, TICK_QUARTER}, {1, TICK_SMALL}}, 4, 8, 11};
constexpr Scale cm_scale = {508, 100, {{2, TICK_MAJOR}, {1, TICK_HALF}}, 2, 2, 27};
constexpr Scale mm_scale = {
    254, 10, {{10, TICK_MAJOR}, {5, TICK_HALF}, {2, TICK_QUARTER}, {1, TICK_SMALL}}, 4, 10, 27};

/* Pixel of division d from the bed's edge, rounded to the nearest:
 * d / divisions per inch x 25. */
constexpr int division_pixel(const Scale& s, int d) {
    const long num = 2L * d * RULE_PIXELS_PER_INCH * s.div_den;
    const long den = 2L * s.div_num;
    return static_cast<int>((num + s.div_num) / den);
}

struct Canvas {
    BYTE* pixels; /* rows after the header */
    int width, height;
    bool horizontal; /* a top ruler */
};

constexpr void put(Canvas& c, int x, int y) {
    if (x >= 0 && x < c.width && y >= 0 && y < c.height)
        c.pixels[y * c.width + x] = RULE_BLACK;
}

/* The tick at position pos along the scale, length pixels from the edge
 * at the bed. */
constexpr void draw_tick(Canvas& c, int pos, int length) {
    for (int i = 0; i < length; ++i) {
        if (c.horizontal)
            put(c, pos, c.height - 1 - i);
        else
            put(c, c.width - 1 - i, pos);
    }
}

constexpr void draw_digit(Canvas& c, int x, int y, int digit) {
    for (int row = 0; row < DIGIT_H; ++row)
        for (int col = 0; col < DIGIT_W; ++col)
            if (digit_font[digit][row][col] != ' ')
                put(c, x + col, y + row);
}

/* The number for the tick at pos: on a top ruler centred over the tick,
 * on a left ruler centred on it beside the tick; kept inside the picture. */
constexpr void draw_number(Canvas& c, int pos, int number) {
    int digits[2] = {};
    int n = 0;
    if (number >= 10)
        digits[n++] = number / 10;
    digits[n++] = number % 10;
    const int w = n * DIGIT_W + (n - 1);

    int x = 0;
    int y = 0;
    if (c.horizontal) {
        x = pos - w / 2;
        y = c.height - TICK_MAJOR - NUMBER_GAP - DIGIT_H;
        if (x > c.width - w)
            x = c.width - w;
    } else {
        x = c.width - TICK_MAJOR - NUMBER_GAP - w;
        y = pos - DIGIT_H / 2;
        if (y > c.height - DIGIT_H)
            y = c.height - DIGIT_H;
    }
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    for (int i = 0; i < n; ++i)
        draw_digit(c, x + i * (DIGIT_W + 1), y, digits[i]);
}

constexpr void put_word(BYTE* p, WORD v) {
    p[0] = LOBYTE(v);
    p[1] = HIBYTE(v);
}

template <int Width, int Height> constexpr RuleBitmap<Width, Height> make_rule(const Scale& s) {
    RuleBitmap<Width, Height> rule{}; /* the header's unused bytes 0 */
    BYTE* res = rule.data();
    put_word(res + 0, RULE_TYPE);
    put_word(res + 4, static_cast<WORD>(Width));
    put_word(res + 6, static_cast<WORD>(Height));
    put_word(res + 8, static_cast<WORD>(Width));
    res[10] = 1;
    res[11] = 8;

    Canvas c = {res + RULE_HDR_SIZE, Width, Height, Width > Height};
    for (int i = 0; i < Width * Height; ++i)
        c.pixels[i] = RULE_WHITE;
    const int length = c.horizontal ? Width : Height;
    for (int d = 0;; ++d) {
        const int pos = division_pixel(s, d);
        if (pos >= length)
            break;
        /* The longest kind that falls on this division. */
        for (int k = 0; k < s.tick_count; ++k)
            if (d % s.ticks[k].every == 0) {
                draw_tick(c, pos, s.ticks[k].length);
                break;
            }
        if (d > 0 && d % s.per_number == 0 && d / s.per_number <= s.last_number)
            draw_number(c, pos, d / s.per_number);
    }
    return rule;
}

} // namespace

constexpr RuleX inx_scale = make_rule<RULE_X_WIDTH, RULE_X_HEIGHT>(inch_scale);
constexpr RuleX cmx_scale = make_rule<RULE_X_WIDTH, RULE_X_HEIGHT>(cm_scale);
constexpr RuleX mmx_scale = make_rule<RULE_X_WIDTH, RULE_X_HEIGHT>(mm_scale);
constexpr RuleY iny_scale = make_rule<RULE_Y_WIDTH, RULE_Y_HEIGHT>(inch_scale);
constexpr RuleY cmy_scale = make_rule<RULE_Y_WIDTH, RULE_Y_HEIGHT>(cm_scale);
constexpr RuleY mmy_scale = make_rule<RULE_Y_WIDTH, RULE_Y_HEIGHT>(mm_scale);
