/*
 * The plain mapping pass of colour rendering.
 */
#include "render/quant.h"

#include <cstdio>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/progress.h"
#include "render/render.h"
#include "render/rendin.h"
#include "render/rendmath.h"

// Turns the raw scan into one palette byte per pixel by table lookup alone. quant takes the size
// from the locked scan state, allocates two equal buffers, notes where the pixels start in the
// output, then loops over chunks: read, map, write a third as many bytes. Planar lines go from one
// buffer to the other through quantize_planes, while interleaved ones are mapped in place by
// quantize_line. Smallhist must be filled beforehand.
#define MSG_QUANT_STATE_LOCK 235
#define MSG_QUANT_ALLOC 236
#define MSG_QUANT_LOCK 237
#define MSG_READ_TMP 238
#define MSG_WRITE_PXF 239

namespace {

int fail(int msg) {
    AlertR(msg);
    CleanProcResource(PID_QUANT);
    return -1;
}

/* quantize_line (shift 3) for a chunk of lines that each hold a red, a
 * green and a blue plane of width bytes (at most QUANT_MAX_WIDTH): pixel i
 * of the chunk lands at out[i]. The cells of a line are worked out first,
 * all together, then looked up. */
void quantize_planes(uint8_t* out, const uint8_t* planes, const uint8_t* table, uint32_t width,
                     uint32_t lines, uint8_t offset) {
    uint16_t cells[QUANT_MAX_WIDTH];
    for (uint32_t line = 0; line < lines; ++line) {
        const uint8_t* red = planes + 3 * width * line;
        const uint8_t* green = red + width;
        const uint8_t* blue = green + width;
        // Red 255, green 128, blue 8 give 31 x 1024 + 16 x 32 + 1 = 32257.
        for (uint32_t x = 0; x < width; ++x)
            cells[x] = static_cast<uint16_t>(((red[x] >> 3) << 10) | ((green[x] >> 3) << 5) |
                                             (blue[x] >> 3));
        uint8_t* o = out + width * line;
        for (uint32_t x = 0; x < width; ++x)
            o[x] = static_cast<uint8_t>(table[cells[x]] + offset);
    }
}

// For failures while hScanState is still locked; after the unlock in quant, plain fail is the one
// to call.
int fail_locked(int msg) {
    GlobalUnlock(hScanState);
    return fail(msg);
}

} // namespace

int quant(HFILE input, HFILE output) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_QUANT_STATE_LOCK);
        return -1;
    }
    const uint32_t width = state->width;
    const uint32_t height = state->height;
    if (RenderSizeOk(width, height, QUANT_MAX_WIDTH) == 0) {
        GlobalUnlock(hScanState);
        return -1;
    }
    const uint32_t total = width * height * 3;

    /* Whole lines, at most 65535 bytes. */
    const uint32_t size = 9 * width * (21845 / (3 * width));
    const HGLOBAL hbuf1 = AllocResMem(PID_QUANT, GHND, size);
    const HGLOBAL hbuf2 = hbuf1 != 0 ? AllocResMem(PID_QUANT, GHND, size) : 0;
    // hbuf2 is also 0 when the first allocation failed, so one test covers both.
    if (hbuf2 == 0)
        return fail_locked(MSG_QUANT_ALLOC);
    auto* triplets = static_cast<uint8_t*>(GlobalLock(hbuf1));
    auto* planes = triplets != nullptr ? static_cast<uint8_t*>(GlobalLock(hbuf2)) : nullptr;
    if (planes == nullptr)
        return fail_locked(MSG_QUANT_LOCK);

    ImgDescTableRec desc;
    if (ReadRawDesc(input, &desc) == 0)
        return fail_locked(MSG_READ_TMP);
    const LONG out_pos = _llseek(output, 0, 1);
    if (out_pos < 0)
        return fail_locked(MSG_WRITE_PXF);
    PXfDataPos = static_cast<uint32_t>(out_pos);
    GlobalUnlock(hScanState);

    uint32_t remaining = total;
    while (remaining != 0) {
        const uint32_t n = remaining < size ? remaining : size;
        remaining -= n;
        if (desc.line_planar == 1) {
            if (_lread(input, planes, n) != n)
                return fail(MSG_READ_TMP);
            // The table counts palette positions from 0, but entry 0 of the file's palette is
            // black, so 1 is added.
            quantize_planes(triplets, planes, Smallhist, width, n / (3 * width), 1);
        } else {
            if (_lread(input, triplets, n) != n)
                return fail(MSG_READ_TMP);
            quantize_line(triplets, Smallhist, n / 3, 1, 3);
        }
        if (_lwrite(output, triplets, n / 3) != n / 3)
            return fail(MSG_WRITE_PXF);
        // The cast drops the fraction of the share still to do: with a third left, 33.3 becomes 33
        // and 67 is shown. The last chunk shows 100.
        const int done = 100 - static_cast<int>(static_cast<double>(remaining) /
                                                static_cast<double>(total) * 100.0);
        std::snprintf(str, sizeof str, " Saving image %d%s complete ", done, "%");
        ShowProgress(str);
    }
    FreeSmallhist();
    CleanProcResource(PID_QUANT);
    return 0;
}
