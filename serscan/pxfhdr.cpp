/*
 * SERSCAN's raw-scan header writer: the same records as the driver's, built
 * by the same code, written as three records.
 */
#include "pxfhdr.h"

#include <cstdio>

#include "pixora/pxfcore.h"

namespace {

/* Writes one record; on a short or failed write prints the record's name
 * with the write's result code (0, or the DOS error of a failed call) and
 * the bytes written. */
bool write_record(HFILE fh, const uint8_t* data, UINT size, const char* name) {
    const UINT n = _lwrite(fh, data, size);
    if (n == size)
        return true;
    const bool failed = n == static_cast<UINT>(HFILE_ERROR);
    const int rslt = failed ? DosLastError() : 0;
    const int written = failed ? 0 : static_cast<int>(n);
    std::printf("%s rslt = %d num_written = %d\n", name, rslt, written);
    std::fflush(stdout);
    return false;
}

} // namespace

int WriteRawPXfHeaders(HFILE fh, int16_t mode, int16_t width_extent, int16_t height_extent,
                       int16_t resolution, int16_t levels, const uint8_t table[PXF_PAL_SIZE]) {
    uint8_t block[PXF_RAW_HDR_SIZE];
    pxf_build_raw_headers(block, mode, width_extent, height_extent, resolution, levels, table);
    if (!write_record(fh, block, PXF_HDR_SIZE, "FileSpec") ||
        !write_record(fh, block + PXF_DESC_POS, PXF_DESC_SIZE, "ImgDesc") ||
        !write_record(fh, block + PXF_PAL_POS, PXF_PAL_SIZE, "GrayDisp"))
        return -1;
    return 0;
}
