/*
 * The fast build's transfers: SERSCAN writes the file, the library opens
 * what it wrote.
 */
#ifndef FSCANR_FS_H
#define FSCANR_FS_H

#include <cstdint>

#include "pixplat/api.h"

/* Output file name of a scan. */
extern char fn[PIX_PATH_MAX];

/* Each runs SERSCAN for the scan SDV_InitScanner prepared (FastBWtoFile
 * with 2 levels) and opens the named file, which SERSCAN has written, for
 * reading and writing. Returns the open handle, or -1 when the program did
 * not run or left no file. */
HFILE FastColorToFile(LPCSTR name);
HFILE FastGrayToFile(LPCSTR name);
HFILE FastBWtoFile(LPCSTR name);

/* A per-mode scan entry of the fast build: ScanState must be there before
 * SERSCAN runs (string state_string when it is not; prepare, when given,
 * takes what the command line needs from it), then the transfer to_file,
 * and the scan's blocks (procedure id pid) are freed. The file SERSCAN
 * writes is complete as it stands. Returns its handle, or -1. */
struct ScanStateRec;
HFILE FastScan(LPCSTR name, int state_string, WORD pid, void (*prepare)(const ScanStateRec*),
               HFILE (*to_file)(LPCSTR));

/* The prescan: closes the caller's open file, runs SERSCAN for a prescan
 * (64 levels) and opens "prescan.tmp" again under the same handle number,
 * through which the caller goes on reading. The other arguments are not
 * used. Returns 0, or -1 when there is no prescan to read. */
int16_t SDV_PreScanToFile(int16_t fh, LPCSTR, int16_t, int16_t);

#endif
