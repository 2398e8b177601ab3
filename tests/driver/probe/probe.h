// The test module that carries the driver's copies of the shared routines:
// each test area adds a table of probe exports, reached through
// GetProcAddress like a driver's exports.
#pragma once

#include "pixplat/api.h"

struct ProbeExports {
    const PixExport* exports;
    unsigned count;
};

ProbeExports probe_resman_exports();
ProbeExports probe_pxf_exports();
