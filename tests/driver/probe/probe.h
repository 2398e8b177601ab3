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
ProbeExports probe_dialog_exports();

// Where the probe's copy of the driver keeps the settings that the setup
// dialog reads and writes.
struct ProbeDialogRefs {
    int16_t* ser_port;
    int16_t* ser_mode;
    int16_t* bGammaTable;
    char* rom_version; // ROM_VERSION_SIZE bytes
    uint16_t* line;    // 15 words
    HGLOBAL* hTmpState;
    char* thresh_text;
};
