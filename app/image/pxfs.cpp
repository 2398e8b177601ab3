/*
 * Saving a PXF file under another name with a new palette: the header and
 * descriptor are written afresh from the source's and the pixel data are
 * copied in strips of whole rows.
 */
#include "image/pxfs.h"

#include <cstring>

#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/pxfcore.h"
#include "pixora/scanrec.h"

namespace {

bool same_text_ignoring_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
        char cb = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb)
            return false;
        if (ca == '\0')
            return true;
    }
}

/* Two names of one file: compared as fully qualified paths, so that
 * "SCAN.PXF" and ".\scan.pxf" count as the same file and the copy never
 * truncates its own source. */
bool same_file(const char* source, const char* dest) {
    if (same_text_ignoring_case(source, dest))
        return true;
    OFSTRUCT src_of;
    OFSTRUCT dst_of;
    if (OpenFile(source, &src_of, OF_PARSE) == HFILE_ERROR ||
        OpenFile(dest, &dst_of, OF_PARSE) == HFILE_ERROR)
        return false;
    return same_text_ignoring_case(src_of.szPathName, dst_of.szPathName);
}

bool write_all(HFILE fh, const void* buf, uint32_t bytes) {
    return _lwrite(fh, buf, bytes) == bytes;
}

bool read_all(HFILE fh, void* buf, uint32_t bytes) {
    return _lread(fh, buf, bytes) == bytes;
}

/* The same file: only its palette block is rewritten, at the offset of the
 * descriptor the caller has just read from it. */
int rewrite_palette(HFILE src, const uint8_t* palette) {
    const bool ok = pxf_desc_problem(&ImgDescTable) == nullptr &&
                    _llseek(src, static_cast<LONG>(ImgDescTable.pal_offset), 0) ==
                        static_cast<LONG>(ImgDescTable.pal_offset) &&
                    write_all(src, palette, PXF_PAL_SIZE);
    const bool closed = _lclose(src) == 0;
    return ok && closed ? 1 : 0;
}

bool store_sizes(uint16_t width, uint16_t height, uint16_t levels) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return false;
    state->width = width;
    state->height = height;
    state->levels = static_cast<int16_t>(levels);
    GlobalUnlock(hScanState);
    return true;
}

/* Copies the pixel data from 960 of the source to the destination's
 * current position. A short read fails: the strip would carry stale
 * bytes. */
bool copy_strips(HFILE src, HFILE dst, uint8_t* strip, const PXfStrips& plan) {
    if (_llseek(src, PXF_DATA_POS, 0) != PXF_DATA_POS)
        return false;
    for (uint32_t i = 0; i + 1 < plan.count; ++i) {
        if (!read_all(src, strip, plan.strip_bytes) || !write_all(dst, strip, plan.strip_bytes))
            return false;
    }
    return read_all(src, strip, plan.last_bytes) && write_all(dst, strip, plan.last_bytes);
}

/* Header, descriptor and palette of the destination, then the pixel data,
 * then the descriptor again with the layout's offsets. */
bool copy_file(HFILE src, HFILE dst, uint8_t* strip, const uint8_t* palette) {
    const uint16_t kept_class = ImgDescTable.image_class;
    if (ReadPXfHdr(hMainWnd, src) == 0)
        return false;
    const char* problem = pxf_desc_problem(&ImgDescTable);
    ImgDescTable.image_class = kept_class;
    if (problem != nullptr)
        return false;
    const uint16_t w = ImgDescTable.width;
    const uint16_t h = ImgDescTable.height;

    PXfStrips plan;
    if (pxf_plan_strips(w, h, &plan) == 0)
        return false;
    if (!store_sizes(w, h, ImgDescTable.levels))
        return false;
    if (WritePXfFileSpec(dst) == 0 || WritePXfImgSpec(dst) == 0 ||
        !write_all(dst, palette, PXF_PAL_SIZE))
        return false;
    if (!copy_strips(src, dst, strip, plan))
        return false;

    ImgDescTable.pal_offset = PXF_PAL_POS;
    ImgDescTable.data_offset = PXF_DATA_POS;
    return _llseek(dst, PXF_DESC_POS, 0) == PXF_DESC_POS &&
           write_all(dst, &ImgDescTable, sizeof ImgDescTable);
}

} // namespace

int pxf_plan_strips(uint16_t width, uint16_t height, PXfStrips* plan) {
    if (width == 0 || height == 0 || width > PXF_STRIP_SIZE)
        return 0;
    plan->rows = PXF_STRIP_SIZE / width;
    plan->strip_bytes = plan->rows * width;
    plan->count = height / plan->rows;
    if (plan->count * plan->rows < height) {
        plan->last_bytes = (height - plan->count * plan->rows) * width;
        plan->count++;
    } else {
        plan->last_bytes = plan->strip_bytes;
    }
    return 1;
}

int pxf2pxf(const char* source, const char* dest, uint8_t* strip, uint8_t* /*work*/,
            const uint8_t* palette) {
    if (palette == nullptr || strip == nullptr || source == nullptr || dest == nullptr)
        return 0;
    const HFILE src = _lopen(source, READ_WRITE);
    if (src == HFILE_ERROR)
        return 0;
    if (same_file(source, dest))
        return rewrite_palette(src, palette);

    const HFILE dst = _lcreat(dest, 0);
    if (dst == HFILE_ERROR) {
        _lclose(src);
        return 0;
    }
    const bool copied = copy_file(src, dst, strip, palette);
    const bool src_closed = _lclose(src) == 0;
    const bool dst_closed = _lclose(dst) == 0;
    return copied && src_closed && dst_closed ? 1 : 0;
}
