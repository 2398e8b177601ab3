// The 13 system colours and a solid brush for each, made when first asked
// for and made again after the colour changes.
#pragma once

#include "pixplat/window.h"

namespace pix {

// A brush of the system colour (index 0..12); 0 for another index.
HBRUSH syscolor_brush(int index);
// The scroll bars' track: the scroll-bar colour in the halftone on the
// window colour, so that it stays a gray whatever the two are (black on
// white while an image is shown).
HBRUSH scroll_track_brush();
// The brush a class background names: a brush handle, or a system colour
// index + 1.
HBRUSH background_brush(HBRUSH class_background);

} // namespace pix
