/*
 * SERSCAN's writer of the raw scan file's header block.
 */
#ifndef SERSCAN_PXFHDR_H
#define SERSCAN_PXFHDR_H

#include <cstdint>

#include "pixora/pxfrec.h"
#include "pixplat/api.h"

/* Writes the header, the descriptor and the 768-byte level-map table at the
 * file's current position (a freshly created file), for the scan mode, the
 * scan area in steps of 0.04 inch, the resolution in dots per inch and the
 * level count the program was started with. A record not written whole is
 * reported on the console with the write's result code and byte count.
 * Returns 0, or -1 on a failed write. */
int WriteRawPXfHeaders(HFILE fh, int16_t mode, int16_t width_extent, int16_t height_extent,
                       int16_t resolution, int16_t levels, const uint8_t table[PXF_PAL_SIZE]);

#endif
