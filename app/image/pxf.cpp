/*
 * The application's static PXF records and the routines that write and
 * read them.
 */
#include "image/pxf.h"

#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "pixora/pxfcore.h"
#include "pixora/scanrec.h"

// Keeps one shared file header and descriptor for the image in hand. The write routines fill a
// record and write it at the handle's current position, so the file header has to go out before
// the descriptor.
FileSpecHdrRec FileSpecHdr;
ImgDescTableRec ImgDescTable;
uint32_t PXfPalPos = 0;
uint32_t PXfDataPos = 0;
int16_t MAX_COLOR = 0;
uint8_t GrayDispPal[GRAY_DISP_PAL_SIZE];

#define MSG_NOT_PXF 207

int WritePXfFileSpec(HFILE fh) {
    pxf_fill_file_spec(&FileSpecHdr);
    return _lwrite(fh, &FileSpecHdr, sizeof FileSpecHdr) == sizeof FileSpecHdr ? 1 : 0;
}

int WritePXfImgSpec(HFILE fh) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return 0;
    const uint16_t width = state->width;
    const uint16_t height = state->height;
    const int16_t levels = state->levels;
    // The sizes are copied out first, so the lock is not held during the file write.
    GlobalUnlock(hScanState);

    pxf_fill_rendered_desc(&ImgDescTable, ImgDescTable.image_class, width, height, levels);
    return _lwrite(fh, &ImgDescTable, sizeof ImgDescTable) == sizeof ImgDescTable ? 1 : 0;
}

int ReadPXfHdr(HWND /*hwnd*/, HFILE fh) {
    FileSpecHdrRec hdr;
    ImgDescTableRec desc;
    if (_lread(fh, &hdr, sizeof hdr) != sizeof hdr)
        return 0;
    if (pxf_magic_ok(&hdr) == 0) {
        AlertR(MSG_NOT_PXF);
        return 0;
    }
    if (_lread(fh, &desc, sizeof desc) != sizeof desc)
        return 0;
    // Both reads went into locals, so a short descriptor cannot leave a new header beside an old
    // descriptor. Only the magic is checked; copy_file tests the descriptor's fields afterwards.
    std::memcpy(&FileSpecHdr, &hdr, sizeof hdr);
    std::memcpy(&ImgDescTable, &desc, sizeof desc);
    return 1;
}
