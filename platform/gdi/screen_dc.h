// Screen contexts for the window manager. A screen context draws on the
// framebuffer: its (0, 0) is at the origin (screen pixels) and it draws only
// inside its clip region (screen pixels), which the window manager keeps to
// what is visible of the window.
#pragma once

#include "gdi/region.h"
#include "pixplat/types.h"

namespace pix {

// Returns 0 when no handle is left.
HDC create_screen_dc(int origin_x, int origin_y, const Region& clip);
void destroy_screen_dc(HDC dc);
void set_screen_dc_clip(HDC dc, const Region& clip);
bool is_screen_dc(HDC dc);

} // namespace pix
