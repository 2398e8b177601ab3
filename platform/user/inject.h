// Input for the automation and for tests: events enter the same queue that
// the display backend fills, and windows that must stay usable while
// hardware input is disabled are marked here. (Included by tests, which
// see only the platform's public include folder: hence the relative
// include.)
#pragma once

#include "../display/input_event.h"
#include "pixplat/types.h"

namespace pix {

// Queues the event as if it came from the host, at the tick count now or
// at a given one.
PIXAPI void inject_input(const InputEvent& event);
PIXAPI void inject_input_at(const InputEvent& event, DWORD time);

// Marks a top-level window whose input is kept while hardware input is
// disabled (a started program's console window).
PIXAPI void set_takes_input_when_disabled(HWND wnd, bool takes);

} // namespace pix
