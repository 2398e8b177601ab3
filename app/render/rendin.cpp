/*
 * The renderers' raw scan input.
 */
#include "render/rendin.h"

#include <cstdio>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"

#define MSG_READ_TMP 238

const char* RawScanName = "image.pxf";

int ReopenRawScan(HFILE fh) {
    _lclose(fh);
    OFSTRUCT of;
    const HFILE again = OpenFile(RawScanName, &of, OF_READWRITE);
    // Only the same handle number counts as success, since the caller keeps using its own copy of
    // fh. If 6 was closed and 7 comes back, 7 is closed too and the result is -1.
    if (again == fh)
        return 0;
    /* Another handle would leave the caller with a closed one. */
    if (again != HFILE_ERROR)
        _lclose(again);
    AlertR(MSG_READ_TMP);
    return -1;
}

int ReadRawDesc(HFILE fh, ImgDescTableRec* desc) {
    // The tests stop at the first failure, so after a 0 the file position is not defined for the
    // caller. A short read also counts as a failure.
    return _llseek(fh, PXF_DESC_POS, 0) == PXF_DESC_POS &&
                   _lread(fh, desc, sizeof *desc) == sizeof *desc &&
                   _llseek(fh, static_cast<LONG>(PXfDataPos), 0) == static_cast<LONG>(PXfDataPos)
               ? 1
               : 0;
}

int RenderSizeOk(uint32_t width, uint32_t height, uint32_t max_width) {
    // Zero is tested first because it would pass the width limit, and RenderGray divides by the
    // width.
    if (width == 0 || height == 0) {
        std::snprintf(str, sizeof str, "Cannot render an empty image of %lu x %lu pixels",
                      static_cast<unsigned long>(width), static_cast<unsigned long>(height));
    } else if (width > max_width) {
        std::snprintf(str, sizeof str,
                      "Cannot render lines of %lu pixels: at most %lu pixels a line",
                      static_cast<unsigned long>(width), static_cast<unsigned long>(max_width));
    } else {
        return 1;
    }
    Alert(hMainWnd, str);
    return 0;
}
