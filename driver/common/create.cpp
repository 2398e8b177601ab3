/*
 * Creating the raw scan file: header, descriptor and creation palette,
 * with the handle left at the pixel data. The raw-scan header writer
 * rewrites the header block right after, with the scan's own sizes.
 */
#include "common/create.h"

#include <cstring>

#include "common/dll.h"
#include "common/mess.h"
#include "common/pxfdll.h"
#include "pixora/pxfcore.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"

namespace {

uint32_t position_or(HFILE fh, uint32_t layout_pos) {
    const LONG pos = _llseek(fh, 0, 1);
    return pos < 0 ? layout_pos : static_cast<uint32_t>(pos);
}

/* Ends a creation that failed: both palette blocks go; the file is closed
 * and, when drop is set, deleted. */
HFILE give_up(HFILE fh, LPCSTR name, bool drop, const char* text) {
    MyAlert(hMainWnd, text);
    CleanProcResource(PID_CREATE_PAL);
    CleanProcResource(PID_CREATE_PXF);
    _lclose(fh);
    if (drop)
        DosDelete(name);
    return HFILE_ERROR;
}

/* The palette goes out through a second block; its write is not checked,
 * since the raw-scan header writer puts its own table there. */
bool write_palette(HFILE fh, const uint8_t* pal, const char** failure) {
    const HGLOBAL hbuf = AllocResMem(PID_CREATE_PXF, GHND, PXF_PAL_SIZE);
    if (hbuf == 0) {
        *failure = "CreatePXfFile FAILED hPalBuf ALLOC";
        return false;
    }
    auto* buf = static_cast<uint8_t*>(GlobalLock(hbuf));
    if (buf == nullptr) {
        *failure = "CreatePXfFile FAILED hPalBuf LOCK";
        return false;
    }
    std::memcpy(buf, pal, PXF_PAL_SIZE);
    PXfPalPos = position_or(fh, PXF_PAL_POS);
    (void)_lwrite(fh, buf, PXF_PAL_SIZE);
    GlobalUnlock(hbuf);
    return true;
}

} // namespace

HFILE CreatePXfFile(LPCSTR name, int /*mode*/) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        MyAlert(hMainWnd, "CreatePXfFile FAILED ScanState LOCK");
        return HFILE_ERROR;
    }
    if (state->levels == 0)
        state->levels = 256;
    const PXfCreateParams p = pxf_create_params(state->scan_mode, state->dither, state->levels);
    GlobalUnlock(hScanState);
    ImgDescTable.image_class = p.image_class;
    ImgDescTable.levels = static_cast<uint16_t>(p.desc_levels);
    MAX_COLOR = p.levels;

    const HFILE fh = _lcreat(name, 0);
    if (fh == HFILE_ERROR) {
        MyAlert(hMainWnd, "Failed OpenFile image.pxf");
        return HFILE_ERROR;
    }

    const HGLOBAL hpal = AllocResMem(PID_CREATE_PAL, GHND, PXF_PAL_SIZE);
    if (hpal == 0)
        return give_up(fh, name, true, "CreatePXfFile FAILED hPal ALLOC");
    auto* pal = static_cast<uint8_t*>(GlobalLock(hpal));
    if (pal == nullptr)
        return give_up(fh, name, true, "CreatePXfFile FAILED hPal LOCK");
    pxf_fill_create_palette(pal, p.levels, p.step);

    if (WritePXfFileSpec(fh) == 0)
        return give_up(fh, name, false, "Failed Write PXf FileSpec");
    if (WritePXfImgSpec(fh) == 0)
        return give_up(fh, name, false, "Failed Write PXf ImgSpec");
    const char* failure = nullptr;
    if (!write_palette(fh, pal, &failure))
        return give_up(fh, name, false, failure);
    PXfDataPos = position_or(fh, PXF_DATA_POS);
    pxf_fill_level_map(GrayDispPal, p.levels);

    CleanProcResource(PID_CREATE_PAL);
    CleanProcResource(PID_CREATE_PXF);
    return fh;
}
