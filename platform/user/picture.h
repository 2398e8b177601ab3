// A module's "CURSOR" or "ICON" resource: a picture drawn as text
// (PixPicture), checked before it is used, since a module's data sizes the
// loops that draw it.
#pragma once

#include "pixplat/kernel.h"
#include "pixplat/window.h"

namespace pix {

// The resource's picture, or null when it is not a whole, usable one.
const PixPicture* resource_picture(const PixResource* res);

// The colour of a character of a picture; false for transparent.
bool picture_colour(char c, COLORREF* colour);

} // namespace pix
