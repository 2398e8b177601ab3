// A probe over the fast build's start of SERSCAN: the command tail built
// from the values the driver's globals hold, with its count byte.
#include <cstring>

#include "common/dll.h"
#include "fast/wspawn.h"

namespace {

// values: left, width, top, height, mode, resolution index, gamma, levels,
// dither, speed, port, positive, threshold. Returns the command tail
// (count byte first).
const char* ProbeCommandTail(const int16_t* values) {
    xr = values[0];
    wr = values[1];
    yr = values[2];
    hr = values[3];
    imr = values[4];
    dpir = values[5];
    gr = values[6];
    ncr = values[7];
    dithr = values[8];
    ser_mode = values[9];
    ser_port = values[10];
    pos = values[11];
    thr = values[12];
    BuildCommandTail();
    return szCommandLine;
}

template <typename F> FARPROC proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

const PixExport exports[] = {
    {"ProbeCommandTail", proc(&ProbeCommandTail)},
};

} // namespace

PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    static const PixModuleInfo info = [] {
        PixModuleInfo i = *scanr_module_info();
        i.module_name = "FSPROBE";
        i.exports = exports;
        i.export_count = sizeof exports / sizeof exports[0];
        return i;
    }();
    return &info;
}
