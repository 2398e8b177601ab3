// The painting check (PIXORA_CHECK_PAINT=1). Windows keep no copy of their
// pixels, so every change of the screen is a chain of invalidations and
// paints; a link missing from the chain leaves a stale or unpainted area.
// Once the queue is idle, the screen as it was painted step by step must
// equal the screen that painting every window afresh gives, pixel by
// pixel in its index and in the colour the index shows. The cursor is
// drawn by the backend over the picture and never compared; while a mouse
// button is held, a drag may have outlines drawn by inversion on the screen
// that no paint redraws, and the check waits for the button to go up.
#pragma once

#include <string>

namespace pix {

// Whether PIXORA_CHECK_PAINT asks for the check.
bool paint_check_on();

// Compares the screen with the screen painted afresh (which it leaves on
// the screen). Nothing is compared when nothing was drawn since the last
// comparison, unless forced. On a difference returns what differs, where,
// and the pictures written: PREFIX-painted.png (the screen as it was),
// PREFIX-fresh.png (painted afresh) and PREFIX-diff.png (the differing
// pixels in red over a pale copy of the fresh screen). Empty when the
// screens agree or nothing was compared.
std::string check_painting(const std::string& picture_prefix, bool forced);

} // namespace pix
