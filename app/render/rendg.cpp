/*
 * Gray rendering: Floyd-Steinberg dithering of a gray scan to black and
 * white.
 */
#include "render/rendg.h"

#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "image/udg.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/progress.h"
#include "render/rendin.h"
#include "render/rendmath.h"

#define MSG_GRAY_STATE_LOCK 257
#define MSG_ERRBUF_ALLOC 258
#define MSG_ERRBUF_LOCK 259
#define MSG_INLINE_ALLOC 260
#define MSG_INLINE_LOCK 261
#define MSG_TMP_SEEK 262
#define MSG_READ_TMP 238
#define MSG_WRITE_PXF 239

#define GRAY_BUF_SIZE 32768u

namespace {

// Indexed by a value's low byte: 0..63 stay as they are, 64..127 become 63, and 128..255, which
// stand for negative sums, become 0.
uint8_t clamp[256];

int fail(int msg) {
    AlertR(msg);
    CleanProcResource(PID_RENDER_GRAY);
    return -1;
}

// A null result has two causes, told apart by h: 0 when the allocation failed, nonzero when only
// the lock did.
void* alloc_locked(DWORD size, HGLOBAL* h) {
    *h = AllocResMem(PID_RENDER_GRAY, GHND, size);
    return *h != 0 ? GlobalLock(*h) : nullptr;
}

} // namespace

int RenderGray(HFILE output, HFILE input) {
    if (ReopenRawScan(input) != 0)
        return -1;
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_GRAY_STATE_LOCK);
        return -1;
    }
    // The fields are copied out because the state is unlocked before they are used.
    const int16_t scan_mode = state->scan_mode;
    const int16_t dither = state->dither;
    const uint32_t width = state->width;
    const uint32_t height = state->height;
    if (scan_mode != SCAN_MODE_BW && dither != 0)
        ImgDescTable.image_class = PXF_CLASS_BW;
    _llseek(output, static_cast<LONG>(PXfDataPos), 0);
    GlobalUnlock(hScanState);
    ShowArrowCursor();

    if (dither == 0 || scan_mode != SCAN_MODE_GRAY)
        return UpdatePXfFile(output);
    // Must come before the chunk arithmetic: it rules out a zero width, which would be divided by,
    // and a width over 32768, which would give chunks of no lines.
    if (RenderSizeOk(width, height, GRAY_MAX_WIDTH) == 0)
        return -1;

    /* Two error rows of width + 3 bytes; lines wider than 16381 pixels
     * need more than the usual 32768 bytes. */
    const uint32_t row_len = width + 3;
    const uint32_t err_size = 2 * row_len > GRAY_BUF_SIZE ? 2 * row_len : GRAY_BUF_SIZE;
    HGLOBAL h;
    auto* err = static_cast<int8_t*>(alloc_locked(err_size, &h));
    if (err == nullptr)
        return fail(h == 0 ? MSG_ERRBUF_ALLOC : MSG_ERRBUF_LOCK);
    // h is reused here, so the error rows' handle is lost; from now on both buffers are released
    // through their PID.
    auto* line = static_cast<uint8_t*>(alloc_locked(GRAY_BUF_SIZE, &h));
    if (line == nullptr)
        return fail(h == 0 ? MSG_INLINE_ALLOC : MSG_INLINE_LOCK);
    ShowProgress("Dithering image to Black and White");

    // For example, 640 x 480 pixels give 51 lines a chunk, 9 full chunks (459 lines) and a last
    // one of 21.
    const uint32_t chunk_lines = GRAY_BUF_SIZE / width;
    const uint32_t full_chunks = height / chunk_lines;
    const uint32_t last_lines = height - full_chunks * chunk_lines;
    if (_llseek(input, static_cast<LONG>(PXfDataPos), 0) == -1)
        return fail(MSG_TMP_SEEK);
    BuildClampTable(clamp);
    // Cleared once, not for each chunk: the first line has no errors from above, but later chunks
    // take up those that the previous call left in row 1.
    std::memset(err, 0, err_size);

    /* Full chunks, then the rest; when the height is a multiple of the
     * chunk the last chunk is a full one. */
    const uint32_t chunks = full_chunks + (last_lines != 0 ? 1 : 0);
    for (uint32_t c = 0; c < chunks; ++c) {
        const uint32_t lines = c < full_chunks ? chunk_lines : last_lines;
        const UINT bytes = lines * width;
        if (_lread(input, line, bytes) != bytes)
            return fail(MSG_READ_TMP);
        // Works in place, one byte in and one byte (0 or 1) out for each pixel, so the same count
        // is written back.
        dither_fsgray(line, err, static_cast<uint16_t>(width), lines, row_len, clamp);
        if (_lwrite(output, line, bytes) != bytes)
            return fail(MSG_WRITE_PXF);
    }
    CleanProcResource(PID_RENDER_GRAY);
    return UpdatePXfFile(output);
}
