// What of a window can be seen on the screen: its rectangle (the whole
// window or the client area), clipped by every parent's client area, minus
// the top-level windows above it (and, for child windows with
// WS_CLIPSIBLINGS, the siblings above them), minus its children when asked.
// Screen coordinates. Empty for a window that is not shown.
#pragma once

#include "gdi/region.h"

namespace pix {

struct Wnd;

enum class Area { Client, Window };

Region visible_region(const Wnd* w, Area area, bool clip_children);

} // namespace pix
