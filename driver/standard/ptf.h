/*
 * The prescan: the whole bed at 50 dots per inch as 64 gray levels.
 */
#ifndef SCANR_PTF_H
#define SCANR_PTF_H

#include <cstdint>

#include "pixplat/api.h"

/* Scans into the open file fh, from its start, one level 0..63 a pixel,
 * without a header; the other arguments are not used. The port is closed
 * afterwards, the file stays open. Returns 0, or a negative value after a
 * message. */
int16_t SDV_PreScanToFile(int16_t fh, LPCSTR, int16_t, int16_t);

#endif
