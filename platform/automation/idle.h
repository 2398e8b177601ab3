// Work to run when the application is idle: the message loop runs the hook
// each time it has nothing to deliver, before it waits (inside modal loops
// too). The scenario runner registers itself here. A hook that runs a
// message loop of its own does not run again inside it.
#pragma once

#include <functional>

#include "pixplat/types.h"

namespace pix {

using IdleHook = std::function<void()>;

// Replaces the hook; an empty one removes it. (Visible outside the
// platform for the tests.)
PIXAPI void set_idle_hook(IdleHook hook);
void run_idle_hook();
// Whether a hook is set (someone drives the program when it is idle).
PIXAPI bool has_idle_hook();

} // namespace pix
