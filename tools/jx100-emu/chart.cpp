#include "chart.h"

#include <array>
#include <cstring>

#include "bed.h"

namespace jx100 {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

class Canvas {
  public:
    explicit Canvas(Picture& p) : p_(p) {}

    void fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                put(x, y, c);
    }
    void put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height)
            return;
        uint8_t* d = p_.rgb.data() + (static_cast<size_t>(y) * p_.width + x) * 3;
        d[0] = c.r;
        d[1] = c.g;
        d[2] = c.b;
    }

  private:
    Picture& p_;
};

// 5 x 7 glyphs, one string per row, '#' for ink.
struct Glyph {
    char ch;
    std::array<const char*, 7> rows;
};

constexpr Glyph kFont[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
};

const Glyph* glyph(char c) {
    for (const Glyph& g : kFont) {
        if (g.ch == c)
            return &g;
    }
    return nullptr; // a space, or a character the chart does not use
}

// Text with its top-left corner at (x, y), each glyph dot scale x scale.
void text(Canvas& c, int x, int y, const char* s, int scale) {
    for (; *s != '\0'; ++s, x += 6 * scale) {
        const Glyph* g = glyph(*s);
        if (g == nullptr)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[static_cast<size_t>(row)][col] == '#')
                    c.fill(x + col * scale, y + row * scale, x + (col + 1) * scale,
                           y + (row + 1) * scale, kBlack);
    }
}

} // namespace

Picture make_chart() {
    Picture p;
    p.width = kGridW;
    p.height = kGridH;
    p.rgb.assign(static_cast<size_t>(kGridW) * kGridH * 3, 255);
    Canvas c(p);

    // Border, and a filled corner mark that shows which way up the bed is.
    c.fill(0, 0, kGridW, 4, kBlack);
    c.fill(0, kGridH - 4, kGridW, kGridH, kBlack);
    c.fill(0, 0, 4, kGridH, kBlack);
    c.fill(kGridW - 4, 0, kGridW, kGridH, kBlack);
    for (int y = 0; y < 40; ++y)
        c.fill(4, 4 + y, 4 + 40 - y, 5 + y, kBlack);

    // Colour patches: red, green, blue, cyan, magenta, yellow, black, gray.
    constexpr Rgb kPatches[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255}, {0, 255, 255},
                                {255, 0, 255}, {255, 255, 0}, kBlack,      {128, 128, 128}};
    for (int i = 0; i < 8; ++i)
        c.fill(40 + i * 90, 60, 40 + (i + 1) * 90, 240, kPatches[i]);

    // Gray ramp 0..255 over 768 samples, three samples a level.
    for (int x = 0; x < 768; ++x) {
        const uint8_t v = static_cast<uint8_t>(x / 3);
        c.fill(16 + x, 280, 17 + x, 400, Rgb{v, v, v});
    }
    // Gray wedge of 16 steps, 17 apart (0, 17 ... 255).
    for (int i = 0; i < 16; ++i) {
        const uint8_t v = static_cast<uint8_t>(i * 17);
        c.fill(16 + i * 48, 420, 16 + (i + 1) * 48, 500, Rgb{v, v, v});
    }

    // Fine lines, one sample wide, at pitches of 2, 3, 4, 6 and 8 samples:
    // vertical groups, then horizontal groups below them.
    constexpr int kPitches[] = {2, 3, 4, 6, 8};
    for (int g = 0; g < 5; ++g) {
        const int x0 = 40 + g * 148;
        for (int x = x0; x < x0 + 120; x += kPitches[g])
            c.fill(x, 540, x + 1, 700, kBlack);
        const int y0 = 720;
        for (int y = y0; y < y0 + 120; y += kPitches[g])
            c.fill(x0, y, x0 + 120, y + 1, kBlack);
    }
    // A diagonal across the line field.
    for (int i = 0; i < 260; ++i)
        c.put(40 + i * 720 / 260, 540 + i, kBlack);

    // Text-like marks in three sizes.
    text(c, 40, 880, "JX-100 TEST CHART", 6);
    text(c, 40, 960, "PIXORA 0123456789", 4);
    text(c, 40, 1010, "ACEHIJOPRSTX 0123456789 - 200 100 50", 2);
    for (int i = 0; i < 12; ++i)
        text(c, 40, 1040 + i * 16, "0123456789 ACEHIJOPRSTX 0123456789 ACEHIJOPRSTX", 1);
    // A white box with a black centre spot, for the position of one sample.
    c.fill(600, 1060, 760, 1220, kBlack);
    c.fill(604, 1064, 756, 1216, kWhite);
    c.fill(679, 1139, 681, 1141, kBlack);
    return p;
}

} // namespace jx100
