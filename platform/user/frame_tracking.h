// Presses in the frame that follow the mouse: dragging the caption moves
// the window; a minimise or maximise box acts when the button goes up over
// it.
#pragma once

#include "pixplat/window.h"

namespace pix {

void start_move_tracking(HWND wnd, int x, int y);
// hit: HTREDUCE or HTZOOM.
void start_box_tracking(HWND wnd, int hit);

} // namespace pix
