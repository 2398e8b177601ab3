/*
 * Bitmap "pxrBrush": the 8 x 8 tile of the main window's background, a
 * gray diamond lattice on white.
 */
#include "res/res_data.h"

namespace {

const char* const brush_rows[] = {
    ".ooooooo", "o.ooooo.", "oo.ooo.o", "ooo.o.oo", "oooo.ooo", "ooo.o.oo", "oo.ooo.o", "o.ooooo.",
};

} // namespace

const PixPicture pxrbrush = {8, 8, 0, 0, brush_rows};
