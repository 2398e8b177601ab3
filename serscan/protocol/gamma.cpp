/*
 * Computes a lookup table that brightens midtone samples.
 */
#include "protocol/gamma.h"

#include <cmath>

void JxGammaTable(uint8_t gt[256]) {
    // 0 and 255 map to themselves; 64 becomes 136.
    for (int i = 0; i < 256; ++i)
        gt[i] = static_cast<uint8_t>(std::floor(255.0 * std::pow(i / 255.0, 0.45)));
}
