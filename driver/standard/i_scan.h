/*
 * Setting the scanner up for a transfer.
 */
#ifndef SCANR_I_SCAN_H
#define SCANR_I_SCAN_H

#include <cstdint>

/* Opens the port, identifies the scanner and sends the scan frame, mode
 * and resolution (for black and white also threshold and polarity); for
 * the prescan builds its level map. Returns 0 with the port open; the
 * negative code of a port that could not be opened; or -1 after a failed
 * step, with its message shown and the port closed. */
int16_t SetSlowScan(void);

/* The identification reply and what a usable scanner's begins with. */
#define IDENT_REPLY_SIZE 16
#define IDENT_PREFIX "S jx-100 V1.0"
#define IDENT_PREFIX_LEN 13

#endif
