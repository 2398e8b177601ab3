// Halftones: the grays of the platform's own drawing made of two colours,
// so that they read the same whatever an image's palette does to the
// entries between black (index 0) and white (the last index), as grayed
// text and scroll bars did on the desktops of the time.
#pragma once

#include "pixplat/gdi.h"

namespace pix {

// The 50% halftone, in target pixels (screen pixels on the screen): true
// where it takes the ink.
constexpr bool halftone_ink(int x, int y) {
    return ((x + y) & 1) == 0;
}

// A brush of ink and paper in the 50% halftone (0 when no handle is left).
HBRUSH create_halftone_brush(COLORREF ink, COLORREF paper);

// Text drawn grayed: its text colour only at the halftone's ink pixels.
void set_grayed_text(HDC dc, bool grayed);

} // namespace pix
