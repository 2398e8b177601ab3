// Raster operations on whole colour indices: every bit of an index is
// combined on its own, so on the 256-colour adapters NOT turns 0 into 255
// and on ega16 (after the adapter's index mask) 0 into 15. Callers mask the
// result with the target's index mask.
#pragma once

#include <cstdint>

namespace pix {

// A line and fill mode (R2_BLACK .. R2_WHITE) on destination d and pen p.
// Modes outside 1..16 draw as R2_COPYPEN.
uint8_t apply_rop2(int mode, uint8_t d, uint8_t p);

// The operation code of a blit's raster operation (its bits 16..23): bit
// (p << 2 | s << 1 | d) of the code is the result for those input bits.
constexpr uint8_t rop3_code(uint32_t rop) {
    return static_cast<uint8_t>(rop >> 16);
}
uint8_t apply_rop3(uint8_t code, uint8_t p, uint8_t s, uint8_t d);
// Whether the result depends on the source, on the pattern.
constexpr bool rop3_uses_source(uint8_t code) {
    return ((code >> 2) ^ code) & 0x33;
}
constexpr bool rop3_uses_pattern(uint8_t code) {
    return ((code >> 4) ^ code) & 0x0F;
}

} // namespace pix
