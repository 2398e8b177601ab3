// The test chart that lies on the bed when no document is given.
#pragma once

#include "picture.h"

namespace jx100 {

// An 800 x 1280 picture (the bed at 200 dpi), the same on every run:
// colour patches, a gray ramp and a gray wedge, groups of fine lines,
// text-like marks, and a border with a corner mark at the top left.
Picture make_chart();

} // namespace jx100
