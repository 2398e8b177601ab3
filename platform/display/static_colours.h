// The system's static colours: the colours GDI draws with, at fixed places
// of the colour table. Black is index 0 and white the last index (255, or 15
// on ega16); on the 256-colour adapters the others sit at 1..7 and 248..254,
// placed so that inverting every bit of an index gives the complementary
// colour (black and white, red and cyan, light and dark gray ...).
#pragma once

#include <cstdint>
#include <span>

#include "display/adapter_config.h"

namespace pix {

struct StaticColour {
    uint8_t index;
    uint8_t r, g, b; // 8 bits each
};

std::span<const StaticColour> static_colours(AdapterKind kind);

// The index of the static colour nearest to r, g, b (by squared distance;
// the lower index wins a tie), whatever the DAC holds now.
uint8_t nearest_static_index(AdapterKind kind, uint8_t r, uint8_t g, uint8_t b);

// The static colour at an index, when the index holds one.
const StaticColour* static_colour_at(AdapterKind kind, uint8_t index);

} // namespace pix
