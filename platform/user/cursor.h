// Cursors: the system's (arrow, I-beam, hourglass, cross) and a module's
// "CURSOR" resources (their pictures; the arrow for a picture that cannot be
// used), the cursor shown and the show count.
#pragma once

#include "pixplat/window.h"

namespace pix {

// The system arrow, made on first use.
HCURSOR arrow_cursor();

} // namespace pix
