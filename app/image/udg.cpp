/*
 * Finishing a rendered PXF file once its pixel data are written.
 */
#include "image/udg.h"

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/pxfcore.h"
#include "pixora/scanrec.h"

// Completes a rendered file by bringing the shared descriptor up to date and writing it over the
// copy already in the file. It has to come last, because the handle is closed here.
#define MSG_WRITE_PXF 239
#define MSG_UPDATE_STATE_LOCK 280

int UpdatePXfFile(HFILE fh) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_UPDATE_STATE_LOCK);
        return -1;
    }
    ImgDescTable.data_offset = PXfDataPos;
    ImgDescTable.pal_offset = PXfPalPos;
    ImgDescTable.width = state->width;
    ImgDescTable.height = state->height;
    ImgDescTable.levels = pxf_rendered_levels(ImgDescTable.image_class, state->levels);
    // One byte a pixel: 640 x 480 gives 307200, more than 16 bits hold.
    ImgDescTable.data_size = static_cast<uint32_t>(state->width) * state->height;
    GlobalUnlock(hScanState);

    const bool written = _llseek(fh, PXF_DESC_POS, 0) == PXF_DESC_POS &&
                         _lwrite(fh, &ImgDescTable, sizeof ImgDescTable) == sizeof ImgDescTable;
    // Closes even after a failed write; a failed close also counts as a write error.
    const bool closed = _lclose(fh) == 0;
    if (!written || !closed) {
        AlertR(MSG_WRITE_PXF);
        return -1;
    }
    return 0;
}
