/*
 * The black-and-white scan.
 */
#include "common/bw.h"

#include "common/stf.h"
#if SDV_FAST_BUILD
#include "fast/fs.h"
#endif

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 1

#if SDV_FAST_BUILD
/* Blocks of the scan, freed when it ends. */
#define PID_SCAN_BW 0x202
#endif

#if SDV_STANDARD_BUILD
HFILE ScanBW(LPCSTR name) {
    return ScanToRawFile(name, " Scanning Black and White ...", STR_STATE_LOCK);
}
#else
/* The fast build: SERSCAN writes the file. */
HFILE ScanBW(LPCSTR name) {
    return FastScan(name, STR_STATE_LOCK, PID_SCAN_BW, nullptr, FastBWtoFile);
}
#endif
