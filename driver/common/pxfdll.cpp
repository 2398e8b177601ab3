/*
 * The driver's static PXF records and the routines that write the raw scan
 * file's header block, read a header and finish the descriptor after a
 * scan.
 */
#include "common/pxfdll.h"

#include <cstring>

#include "common/dll.h"
#include "common/mess.h"
#include "pixora/pxfcore.h"
#include "pixora/scanrec.h"

// These records outlive the calls that fill them. WritePXfImgSpec or ReadPXfHdr fills ImgDescTable
// whole, while UpdateImgTable replaces six of its fields and writes the record back, so one of the
// first two has to come earlier.
FileSpecHdrRec FileSpecHdr;
ImgDescTableRec ImgDescTable;
uint32_t PXfPalPos = 0;
uint32_t PXfDataPos = 0;
int16_t MAX_COLOR = 0;
uint8_t GrayDispPal[GRAY_DISP_PAL_SIZE];

static_assert(GRAY_DISP_PAL_SIZE == PXF_PAL_SIZE, "the table fills the palette block");

int WritePXfFileSpec(HFILE fh) {
    if (_llseek(fh, 0, 0) != 0)
        return 0;
    pxf_fill_file_spec(&FileSpecHdr);
    /* Not checked here: the raw-scan header writer that follows writes
     * these bytes again and reports a failed write. */
    (void)_lwrite(fh, &FileSpecHdr, sizeof FileSpecHdr);
    return 1;
}

int WritePXfImgSpec(HFILE fh) {
    if (_llseek(fh, PXF_DESC_POS, 0) != PXF_DESC_POS)
        return 0;
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return 0;
    // The descriptor is filled while ScanState is still locked, since the state pointer holds good
    // only until the unlock.
    pxf_fill_raw_desc(&ImgDescTable, state->scan_mode, state->width, state->height, state->levels,
                      24);
    GlobalUnlock(hScanState);
    /* Not checked here, as the header above. */
    (void)_lwrite(fh, &ImgDescTable, sizeof ImgDescTable);
    return 1;
}

// Both records are read into locals and copied together at the end, so a short read or a wrong
// magic leaves the static records as they were.
int ReadPXfHdr(HWND /*hwnd*/, HFILE fh) {
    FileSpecHdrRec hdr;
    ImgDescTableRec desc;
    if (_llseek(fh, 0, 0) != 0)
        return 0;
    if (_lread(fh, &hdr, sizeof hdr) != sizeof hdr)
        return 0;
    if (pxf_magic_ok(&hdr) == 0) {
        MyAlert(hMainWnd, "Not a PXf File ");
        return 0;
    }
    // There is no seek before this read: it goes on where the header ended, which relies on the
    // descriptor following the header directly.
    if (_lread(fh, &desc, sizeof desc) != sizeof desc)
        return 0;
    std::memcpy(&FileSpecHdr, &hdr, sizeof hdr);
    std::memcpy(&ImgDescTable, &desc, sizeof desc);
    return 1;
}

// The whole block is built in memory first, from the driver's own imr and ncr rather than from
// ScanState. The three writes then follow one another after a single seek, so their order is the
// file's layout.
int WritePXfHeaders(HFILE fh, int16_t width_extent, int16_t height_extent, int16_t resolution) {
    uint8_t block[PXF_RAW_HDR_SIZE];
    pxf_build_raw_headers(block, imr, width_extent, height_extent, resolution, ncr, GrayDispPal);

    if (_llseek(fh, 0, 0) != 0) {
        MyAlert(hMainWnd, "Failed Write PXf FileSpec");
        return 0;
    }
    if (_lwrite(fh, block, PXF_HDR_SIZE) != PXF_HDR_SIZE) {
        MyAlert(hMainWnd, "Failed write File Spec ");
        return -1;
    }
    if (_lwrite(fh, block + PXF_DESC_POS, PXF_DESC_SIZE) != PXF_DESC_SIZE) {
        MyAlert(hMainWnd, " failed write Image Table ");
        return -1;
    }
    if (_lwrite(fh, block + PXF_PAL_POS, PXF_PAL_SIZE) != PXF_PAL_SIZE) {
        MyAlert(hMainWnd, " failed write Palette ");
        return -1;
    }
    return 0;
}

int UpdateImgTable(HFILE fh, int msg_id) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(msg_id);
        return -1;
    }
    // The offsets come from the globals and not from ScanState, so PXfDataPos and PXfPalPos must
    // be set before this call.
    ImgDescTable.data_offset = PXfDataPos;
    ImgDescTable.pal_offset = PXfPalPos;
    ImgDescTable.width = state->width;
    ImgDescTable.height = state->height;
    ImgDescTable.levels = static_cast<uint16_t>(state->levels);
    ImgDescTable.data_size = pxf_raw_data_size(state->scan_mode, state->width, state->height);
    GlobalUnlock(hScanState);

    // This moves the file position: after a successful write it stands just behind the descriptor,
    // not at the end of the scan data.
    if (_llseek(fh, PXF_DESC_POS, 0) != PXF_DESC_POS) {
        MyAlert(hMainWnd, "Failed Update PXf ImgSpec");
        return -1;
    }
    if (_lwrite(fh, &ImgDescTable, sizeof ImgDescTable) != sizeof ImgDescTable) {
        MyAlert(hMainWnd, "Failed to write pxf tables");
        return -1;
    }
    return 0;
}
