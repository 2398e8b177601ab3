// Probe exports for the driver's copy of the PXF routines, its static
// records and its scan parameters.
#include "common/create.h"
#include "common/dll.h"
#include "common/pxfdll.h"
#include "probe.h"

namespace {

HFILE ProbeCreatePXfFile(LPCSTR name, int mode) {
    return CreatePXfFile(name, mode);
}
// The two extents are not pixels: the writer scales them by the resolution, and takes the mode and
// the level count from the globals that ProbeSetScan sets. Call that first, or the descriptor
// carries whatever an earlier scan left.
int ProbeWritePXfHeaders(HFILE fh, int16_t width_extent, int16_t height_extent,
                         int16_t resolution) {
    return WritePXfHeaders(fh, width_extent, height_extent, resolution);
}
int ProbeUpdateImgTable(HFILE fh, int msg_id) {
    return UpdateImgTable(fh, msg_id);
}
int ProbeReadPXfHdr(HWND hwnd, HFILE fh) {
    return ReadPXfHdr(hwnd, fh);
}

// The scan the driver was initialised for.
void ProbeSetScan(int16_t mode, int16_t levels) {
    imr = mode;
    ncr = levels;
}

// The static records and the creation state.
FileSpecHdrRec* ProbeFileSpecHdr() {
    return &FileSpecHdr;
}
ImgDescTableRec* ProbeImgDescTable() {
    return &ImgDescTable;
}
// Returns the live table, not a copy: writing through the pointer changes the palette that
// ProbeWritePXfHeaders puts in the file.
uint8_t* ProbeGrayDispPal() {
    return GrayDispPal;
}
// Copies the values out at the moment of the call, unlike the record getters above, so it has to
// be called again after each creation to see new positions.
void ProbePxfState(uint32_t* pal_pos, uint32_t* data_pos, int16_t* max_color) {
    *pal_pos = PXfPalPos;
    *data_pos = PXfDataPos;
    *max_color = MAX_COLOR;
}

template <typename F> FARPROC proc(F* f) {
    return reinterpret_cast<FARPROC>(f);
}

const PixExport pxf_exports[] = {
    {"ProbeCreatePXfFile", proc(&ProbeCreatePXfFile)},
    {"ProbeWritePXfHeaders", proc(&ProbeWritePXfHeaders)},
    {"ProbeUpdateImgTable", proc(&ProbeUpdateImgTable)},
    {"ProbeReadPXfHdr", proc(&ProbeReadPXfHdr)},
    {"ProbeSetScan", proc(&ProbeSetScan)},
    {"ProbeFileSpecHdr", proc(&ProbeFileSpecHdr)},
    {"ProbeImgDescTable", proc(&ProbeImgDescTable)},
    {"ProbeGrayDispPal", proc(&ProbeGrayDispPal)},
    {"ProbePxfState", proc(&ProbePxfState)},
};

} // namespace

ProbeExports probe_pxf_exports() {
    return {pxf_exports, sizeof pxf_exports / sizeof pxf_exports[0]};
}
