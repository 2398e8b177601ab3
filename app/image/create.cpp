/*
 * Creating a rendered PXF file: header, descriptor and creation palette,
 * with the handle left at the pixel data for the renderer that follows.
 */
#include "image/create.h"

#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/pxfcore.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"

#define MSG_CREATE_OPEN 208
#define MSG_CREATE_STATE_LOCK 209
#define MSG_CREATE_PAL_ALLOC 210
#define MSG_CREATE_PAL_LOCK 211
#define MSG_CREATE_LOCAL_ALLOC 212
#define MSG_WRITE_FILE_SPEC 213
#define MSG_WRITE_IMG_SPEC 214

namespace {

/* The current file position, or the layout's own offset when the handle
 * cannot tell. */
uint32_t position_or(HFILE fh, uint32_t layout_pos) {
    const LONG pos = _llseek(fh, 0, 1);
    return pos < 0 ? layout_pos : static_cast<uint32_t>(pos);
}

/* Ends a creation that failed: the palette block goes, ScanState is
 * unlocked; the file is closed and, when drop is set, deleted. */
HFILE give_up(HFILE fh, LPCSTR name, bool drop) {
    CleanProcResource(PID_CREATE_PXF);
    GlobalUnlock(hScanState);
    if (fh != HFILE_ERROR) {
        _lclose(fh);
        if (drop)
            DosDelete(name);
    }
    return HFILE_ERROR;
}

/* Writes the palette through a local copy, as the palette goes out at the
 * place the renderer later rewrites. A short write is reported and the
 * creation goes on. Returns false when the local buffer cannot be had. */
bool write_palette(HFILE fh, const uint8_t* pal) {
    HLOCAL hbuf = LocalAlloc(LHND, PXF_PAL_SIZE);
    if (hbuf == 0)
        return false;
    auto* buf = static_cast<uint8_t*>(LocalLock(hbuf));
    if (buf == nullptr) {
        LocalFree(hbuf);
        return false;
    }
    std::memcpy(buf, pal, PXF_PAL_SIZE);
    PXfPalPos = position_or(fh, PXF_PAL_POS);
    if (_lwrite(fh, buf, PXF_PAL_SIZE) != PXF_PAL_SIZE)
        Alert(hMainWnd, "Failed pal write");
    LocalUnlock(hbuf);
    LocalFree(hbuf);
    return true;
}

} // namespace

HFILE CreatePXfFile(LPCSTR name, int /*mode*/) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_CREATE_STATE_LOCK);
        return HFILE_ERROR;
    }
    /* A level count of 0 means 256, as the driver has it; ScanState keeps
     * the count the descriptor gets. */
    if (state->levels == 0)
        state->levels = 256;
    const PXfCreateParams p = pxf_create_params(state->scan_mode, state->dither, state->levels);
    ImgDescTable.image_class = p.image_class;
    ImgDescTable.levels = static_cast<uint16_t>(p.desc_levels);
    MAX_COLOR = p.levels;

    const HFILE fh = _lcreat(name, 0);
    if (fh == HFILE_ERROR) {
        AlertR(MSG_CREATE_OPEN);
        GlobalUnlock(hScanState);
        return HFILE_ERROR;
    }

    const HGLOBAL hpal = AllocResMem(PID_CREATE_PXF, GHND, PXF_PAL_SIZE);
    if (hpal == 0) {
        AlertR(MSG_CREATE_PAL_ALLOC);
        return give_up(fh, name, true);
    }
    auto* pal = static_cast<uint8_t*>(GlobalLock(hpal));
    if (pal == nullptr) {
        AlertR(MSG_CREATE_PAL_LOCK);
        return give_up(fh, name, true);
    }
    pxf_fill_create_palette(pal, p.levels, p.step);

    if (WritePXfFileSpec(fh) == 0) {
        AlertR(MSG_WRITE_FILE_SPEC);
        return give_up(fh, name, false);
    }
    if (WritePXfImgSpec(fh) == 0) {
        AlertR(MSG_WRITE_IMG_SPEC);
        return give_up(fh, name, false);
    }
    if (!write_palette(fh, pal)) {
        AlertR(MSG_CREATE_LOCAL_ALLOC);
        return give_up(fh, name, false);
    }
    PXfDataPos = position_or(fh, PXF_DATA_POS);
    pxf_fill_level_map(GrayDispPal, p.levels);

    CleanProcResource(PID_CREATE_PXF);
    GlobalUnlock(hScanState);
    return fh;
}
