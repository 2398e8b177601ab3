// Transcript lines for windows a user sees come and go: top-level windows
// and windows with a caption, when shown and when destroyed.
#pragma once

namespace pix {

struct Wnd;

// action: "shown" or "destroyed".
void window_event(const Wnd* w, const char* action);

} // namespace pix
