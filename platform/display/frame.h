// A copy of what the screen shows at one moment: the framebuffer's indices
// and, for every index, the colour it shows through the DAC. Backends and
// screenshots work from a frame, so they hold the adapter's lock only while
// the copy is taken.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pix {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;        // width * height, row by row
    std::array<uint32_t, 256> colours{}; // 0x00RRGGBB, 8 bits each
    uint64_t generation = 0;             // the adapter's change count at the copy

    uint32_t rgb_at(int x, int y) const { return colours[indices[size_t(y) * width + x]]; }
    // The pixels as R, G, B bytes, row by row.
    std::vector<uint8_t> to_rgb24() const;
};

} // namespace pix
