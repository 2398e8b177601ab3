// The one libpng call of the screenshots, taken from libpng when a picture
// is first written rather than linked, so that programs which never write
// one do not load libpng and zlib at start-up.
#pragma once

#include <png.h>

namespace pix {

using PngImageWriteToMemory = decltype(&::png_image_write_to_memory);

// png_image_write_to_memory, or null when libpng cannot be loaded. Loaded
// once; stays loaded.
PngImageWriteToMemory png_image_writer();

} // namespace pix
