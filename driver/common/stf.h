/*
 * A full scan into a raw scan file.
 */
#ifndef SCANR_STF_H
#define SCANR_STF_H

#include <cstdint>

#include "pixplat/api.h"

/* Scans in the mode ScanState holds (0 colour, 1 gray, 2 optimised gray,
 * 3 black and white) into the named file. The status window and the
 * serial port are closed afterwards, and so is the file: the caller opens
 * it again by name. Returns the number the file had (positive), or a
 * negative value after a message. */
int16_t SDV_ScanToFile(LPCSTR name);

/* What every mode's entry does: shows status in the status window, scans
 * into the named file and completes its descriptor (msg_id: the string
 * shown when ScanState cannot be locked for that). Returns the open file
 * handle, or -1. */
HFILE ScanToRawFile(LPCSTR name, LPCSTR status, int msg_id);

#endif
