/*
 * Optimised-gray rendering.
 */
#include "render/rendog.h"

#include <cstdio>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "image/tlp.h"
#include "image/udg.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/progress.h"
#include "render/rendin.h"
#include "render/rendmath.h"

#define MSG_OPGRAY_STATE_LOCK 263
#define MSG_OPGRAY_ALLOC 264
#define MSG_OPGRAY_LOCK 265
#define MSG_READ_TMP 238
#define MSG_WRITE_PXF 239

namespace {

/* ScanState stays locked through the pass. */
int fail(int msg) {
    // Runs only with the scan state locked. Cleaning up by process id lets one path serve whether
    // one buffer or both were allocated.
    AlertR(msg);
    CleanProcResource(PID_RENDER_OPTGRAY);
    GlobalUnlock(hScanState);
    return -1;
}

} // namespace

int RenderOptGray(HFILE output, HFILE input) {
    if (ReopenRawScan(input) != 0)
        return -1;
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_OPGRAY_STATE_LOCK);
        return -1;
    }
    const uint32_t width = state->width;
    const uint32_t height = state->height;
    // No buffer exists yet, so this exit only unlocks the state and does not go through fail.
    if (RenderSizeOk(width, height, QUANT_MAX_WIDTH) == 0) {
        GlobalUnlock(hScanState);
        return -1;
    }
    const uint32_t line_bytes = 3 * width;
    // Three times the whole lines that fit in 21845 bytes, which keeps a chunk within 65535. At
    // width 1000 a line takes 3000 bytes, 7 fit, size is 63000 and chunk_lines 21. A line over
    // 21845 bytes would give 0 lines and a loop that never advances, hence the width check above.
    const uint32_t size = 9 * width * (21845 / line_bytes);
    const uint32_t chunk_lines = size / line_bytes;
    ShowArrowCursor();

    const HGLOBAL hbuf1 = AllocResMem(PID_RENDER_OPTGRAY, GHND, size);
    const HGLOBAL hbuf2 = hbuf1 != 0 ? AllocResMem(PID_RENDER_OPTGRAY, GHND, size) : 0;
    // A failed first allocation leaves hbuf2 at 0 too, so one test covers both; the locks below
    // follow the same pattern.
    if (hbuf2 == 0)
        return fail(MSG_OPGRAY_ALLOC);
    auto* triplets = static_cast<uint8_t*>(GlobalLock(hbuf1));
    auto* planes = triplets != nullptr ? static_cast<uint8_t*>(GlobalLock(hbuf2)) : nullptr;
    if (planes == nullptr)
        return fail(MSG_OPGRAY_LOCK);

    ImgDescTableRec desc;
    if (ReadRawDesc(input, &desc) == 0)
        return fail(MSG_READ_TMP);
    if (_llseek(output, static_cast<LONG>(PXfDataPos), 0) != static_cast<LONG>(PXfDataPos))
        return fail(MSG_WRITE_PXF);

    uint32_t remaining = height;
    while (remaining != 0) {
        const uint32_t lines = remaining < chunk_lines ? remaining : chunk_lines;
        remaining -= lines;
        const UINT bytes = lines * line_bytes;
        // Planar lines are read into the second buffer and rearranged, because process_opgray
        // takes triplets; other layouts are read straight into place.
        if (desc.line_planar == 1) {
            if (_lread(input, planes, bytes) != bytes)
                return fail(MSG_READ_TMP);
            const RGBLDesc chunk = {static_cast<uint16_t>(width), bytes};
            RGBL_RGBT_BUF(triplets, planes, &chunk);
        } else if (_lread(input, triplets, bytes) != bytes) {
            return fail(MSG_READ_TMP);
        }
        // Packs one gray byte per pixel at the front of the buffer, so only lines x width bytes
        // are written out.
        process_opgray(triplets, GrayDispPal, lines * width);
        // The remaining share is truncated, so the figure rounds up: 200 of 300 lines left gives
        // 100 - 66 = 34.
        const int done = 100 - static_cast<int>(static_cast<double>(remaining) /
                                                static_cast<double>(height) * 100.0);
        std::snprintf(str, sizeof str, "Grayscale Optimization: %d%s complete", done, "%");
        ShowProgress(str);
        if (_lwrite(output, triplets, lines * width) != lines * width)
            return fail(MSG_WRITE_PXF);
    }
    CleanProcResource(PID_RENDER_OPTGRAY);
    // Reached only once every line is written; its result becomes the caller's.
    const int updated = UpdatePXfFile(output);
    GlobalUnlock(hScanState);
    return updated;
}
