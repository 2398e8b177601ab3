// PNG pictures of the screen as the user sees it (the framebuffer through
// the DAC, without the cursor).
#pragma once

#include <string>
#include <vector>

#include "display/frame.h"

namespace pix {

// Writes the frame as an 8-bit RGB PNG at a host path. Returns false, with
// no file left behind, when the picture cannot be encoded or written.
bool write_png(const Frame& frame, const std::string& host_path);
// The same for R, G, B bytes, row by row.
bool write_png_rgb(int width, int height, const std::vector<uint8_t>& rgb,
                   const std::string& host_path);

} // namespace pix
