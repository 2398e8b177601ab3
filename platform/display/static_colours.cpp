#include "display/static_colours.h"

#include <array>

namespace pix {

namespace {

// 256-colour adapters: the eight dark colours low, their complements high.
constexpr std::array<StaticColour, 16> kStatic256{{
    {0, 0, 0, 0},         // black
    {1, 128, 0, 0},       // dark red
    {2, 0, 128, 0},       // dark green
    {3, 128, 128, 0},     // dark yellow
    {4, 0, 0, 128},       // dark blue
    {5, 128, 0, 128},     // dark magenta
    {6, 0, 128, 128},     // dark cyan
    {7, 192, 192, 192},   // light gray
    {248, 128, 128, 128}, // dark gray
    {249, 255, 0, 0},     // red
    {250, 0, 255, 0},     // green
    {251, 255, 255, 0},   // yellow
    {252, 0, 0, 255},     // blue
    {253, 255, 0, 255},   // magenta
    {254, 0, 255, 255},   // cyan
    {255, 255, 255, 255}, // white
}};

// ega16: the sixteen colours in the adapter's own order (bit 0 blue, bit 1
// green, bit 2 red, bit 3 bright).
constexpr std::array<StaticColour, 16> kStatic16{{
    {0, 0, 0, 0},
    {1, 0, 0, 128},
    {2, 0, 128, 0},
    {3, 0, 128, 128},
    {4, 128, 0, 0},
    {5, 128, 0, 128},
    {6, 128, 128, 0},
    {7, 192, 192, 192},
    {8, 128, 128, 128},
    {9, 0, 0, 255},
    {10, 0, 255, 0},
    {11, 0, 255, 255},
    {12, 255, 0, 0},
    {13, 255, 0, 255},
    {14, 255, 255, 0},
    {15, 255, 255, 255},
}};

} // namespace

std::span<const StaticColour> static_colours(AdapterKind kind) {
    if (kind == AdapterKind::Ega16)
        return kStatic16;
    return kStatic256;
}

uint8_t nearest_static_index(AdapterKind kind, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t best = 0;
    long best_distance = -1;
    for (const StaticColour& c : static_colours(kind)) {
        long dr = long(c.r) - r, dg = long(c.g) - g, db = long(c.b) - b;
        long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = c.index;
            best_distance = distance;
        }
    }
    return best;
}

const StaticColour* static_colour_at(AdapterKind kind, uint8_t index) {
    for (const StaticColour& c : static_colours(kind))
        if (c.index == index)
            return &c;
    return nullptr;
}

} // namespace pix
