// A context's pen and brush turned into the indices they draw on one
// canvas.
#pragma once

#include <array>
#include <cstdint>

#include "gdi/canvas.h"
#include "gdi/dc.h"

namespace pix {

struct PenPaint {
    bool null = true;
    uint8_t index = 0;
};

struct BrushPaint {
    bool null = true;
    bool solid = true;
    uint8_t index = 0;
    std::array<uint8_t, 64> tile{};

    // The brush's index at target coordinates: patterns are tiled from the
    // target's origin (the screen's top-left corner on the screen).
    uint8_t at(int x, int y) const { return solid ? index : tile[(y & 7) * 8 + (x & 7)]; }
};

PenPaint resolve_pen(HPEN pen, const Canvas& canvas);
BrushPaint resolve_brush(HBRUSH brush, const DeviceContext& dc, const Canvas& canvas);

} // namespace pix
