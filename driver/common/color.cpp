/*
 * The colour scan.
 */
#include "common/color.h"

#include "common/stf.h"
#if SDV_FAST_BUILD
#include "fast/fs.h"
#endif

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 6

#if SDV_FAST_BUILD
/* Blocks of the scan, freed when it ends. */
#define PID_SCAN_COLOR 0x203
#endif

#if SDV_STANDARD_BUILD
HFILE ScanColor(LPCSTR name) {
    return ScanToRawFile(name, "Scanning image ...", STR_STATE_LOCK);
}
#else
/* The fast build: SERSCAN writes the file. */
HFILE ScanColor(LPCSTR name) {
    return FastScan(name, STR_STATE_LOCK, PID_SCAN_COLOR, nullptr, FastColorToFile);
}
#endif
