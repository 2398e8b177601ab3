/*
 * Finishing a rendered PXF file.
 */
#ifndef PIXAPP_UDG_H
#define PIXAPP_UDG_H

#include "pixplat/api.h"

/* Refreshes the descriptor from ScanState and PXfPalPos/PXfDataPos,
 * rewrites it at offset 64 and closes the file. Returns 0, or -1 after a
 * message (the file stays open when ScanState cannot be locked and is
 * closed after a failed write). */
int UpdatePXfFile(HFILE fh);

#endif
