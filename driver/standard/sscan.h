/*
 * The transfer of a scan into a file over the serial link: the common
 * start of every scan, the three line loops (colour, gray, black and
 * white) and the two line buffers they share with the prescan.
 */
#ifndef SCANR_SSCAN_H
#define SCANR_SSCAN_H

#include <cstdint>

#include "pixplat/api.h"

/* Procedure ids of the line buffers: a scan's and the prescan's. */
#define PID_SLOW_SCAN 0x206
#define PID_PRESCAN 0x203

/* Each line buffer holds 8192 bytes. A colour line is read to buf1 + w - 4
 * so that its samples land at buf1[w]; for widths below 4 that is in front
 * of buf1, so buf1 is kept LINE_BUF_ROOM bytes into its block. */
#define LINE_BUF_SIZE 8192
#define LINE_BUF_ROOM 4

/* Record of a line reply around its samples. */
#define LINE_HEAD 4
#define LINE_EXTRA 5

/* The largest widths a size reply may give: three planes of a colour line
 * are written from one buffer; a gray line and its 5 extra bytes fit one
 * buffer; a black-and-white line unpacks into one buffer. */
#define MAX_COLOR_WIDTH (LINE_BUF_SIZE / 3)
#define MAX_GRAY_WIDTH (LINE_BUF_SIZE - LINE_EXTRA)
#define MAX_BW_WIDTH LINE_BUF_SIZE

/* The locked line buffers of the transfer that runs. */
extern uint8_t* buf1;
extern uint8_t* buf2;

/* Allocates and locks buf1 and buf2 under pid. Returns null, or the text
 * that says which step failed (the caller shows it and frees pid). */
const char* AllocLineBuffers(uint16_t pid);

/* Runs a scan into the named file for the mode the driver was initialised
 * for (0 colour, 1 gray, 2 optimised gray, 3 black and white): creates the
 * file, sets up the scanner, starts it and transfers the lines. Returns
 * the open file handle, or a negative value after a message; a file that
 * was made stays on disk. */
HFILE SlowScanToFile(LPCSTR name);

/* The line loops, after the start command and the size reply (low word
 * width, high word height). Each stores the size into ScanState and
 * returns the file handle, or -1 after a message. Gray serves the prescan
 * too (mode 4), which writes from offset 0 of a file without a header. */
HFILE ScanColorToFile(HFILE fh, uint32_t size);
HFILE ScanGrayToFile(HFILE fh, uint32_t size);
HFILE ScanBWToFile(HFILE fh, uint32_t size);

#endif
