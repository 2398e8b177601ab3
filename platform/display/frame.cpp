/*
 * Expands palette indices into packed RGB bytes, three per pixel with no row padding.
 */
#include "display/frame.h"

namespace pix {

std::vector<uint8_t> Frame::to_rgb24() const {
    std::vector<uint8_t> rgb(indices.size() * 3);
    for (size_t i = 0; i < indices.size(); ++i) {
        // 0x00FF8040 becomes the bytes FF, 80, 40.
        uint32_t c = colours[indices[i]];
        rgb[3 * i] = static_cast<uint8_t>(c >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(c);
    }
    return rgb;
}

} // namespace pix
