// The 13 system colours and a solid brush for each, made when first asked
// for and made again after the colour changes.
#pragma once

#include "pixplat/window.h"

namespace pix {

// A brush of the system colour (index 0..12); 0 for another index.
HBRUSH syscolor_brush(int index);
// The brush a class background names: a brush handle, or a system colour
// index + 1.
HBRUSH background_brush(HBRUSH class_background);

} // namespace pix
