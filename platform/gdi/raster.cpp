/*
 * Combines colour indices bit by bit: a pen with a destination by named mode, or pattern, source
 * and destination by an eight-bit truth table. Both functions depend on their arguments alone and
 * work on the full byte.
 */
#include "gdi/raster.h"

#include "pixplat/gdi.h"

namespace pix {

uint8_t apply_rop2(int mode, uint8_t d, uint8_t p) {
    switch (mode) {
    case R2_BLACK:
        return 0;
    case R2_NOTMERGEPEN:
        // The operands are promoted to int, so ~ also sets the bits above the byte; the cast drops
        // them.
        return static_cast<uint8_t>(~(d | p));
    case R2_MASKNOTPEN:
        return static_cast<uint8_t>(d & ~p);
    case R2_NOTCOPYPEN:
        return static_cast<uint8_t>(~p);
    case R2_MASKPENNOT:
        return static_cast<uint8_t>(p & ~d);
    case R2_NOT:
        return static_cast<uint8_t>(~d);
    case R2_XORPEN:
        return static_cast<uint8_t>(d ^ p);
    case R2_NOTMASKPEN:
        return static_cast<uint8_t>(~(d & p));
    case R2_MASKPEN:
        return static_cast<uint8_t>(d & p);
    case R2_NOTXORPEN:
        return static_cast<uint8_t>(~(d ^ p));
    case R2_NOP:
        return d;
    case R2_MERGENOTPEN:
        return static_cast<uint8_t>(d | ~p);
    case R2_MERGEPENNOT:
        return static_cast<uint8_t>(p | ~d);
    case R2_MERGEPEN:
        return static_cast<uint8_t>(d | p);
    case R2_WHITE:
        return 0xFF;
    case R2_COPYPEN:
    default:
        return p;
    }
}

uint8_t apply_rop3(uint8_t code, uint8_t p, uint8_t s, uint8_t d) {
    // These four codes are shortcuts for the loop's result: CCh, for example, has bits 2, 3, 6 and
    // 7 set, exactly those whose number includes the source bit.
    switch (code) {
    case 0xCC: // SRCCOPY
        return s;
    case 0xF0: // PATCOPY
        return p;
    case 0x66: // SRCINVERT
        return s ^ d;
    case 0x55: // DSTINVERT
        return static_cast<uint8_t>(~d);
    default:
        break;
    }
    // Every set bit of the code adds the input combination it stands for.
    uint8_t result = 0;
    for (int m = 0; m < 8; ++m) {
        if (!(code >> m & 1))
            continue;
        // The term has a 1 wherever p, s and d match the bits of m. Code 88h sets bits 3 and 7,
        // giving (~p & s & d) | (p & s & d), which is s & d.
        uint8_t term = (m & 4 ? p : static_cast<uint8_t>(~p)) &
                       (m & 2 ? s : static_cast<uint8_t>(~s)) &
                       (m & 1 ? d : static_cast<uint8_t>(~d));
        result |= term;
    }
    return result;
}

} // namespace pix
