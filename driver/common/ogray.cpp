/*
 * The optimised-gray scan: the scanner delivers colour, the application derives the gray levels.
 */
#include "common/ogray.h"

#include "common/stf.h"
#if SDV_FAST_BUILD
#include "fast/fs.h"
#endif

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 21

#if SDV_FAST_BUILD
/* Blocks of the scan, freed when it ends. */
#define PID_SCAN_OPTGRAY 0x205
#endif

#if SDV_STANDARD_BUILD
HFILE ScanOptGray(LPCSTR name) {
    return ScanToRawFile(name, "Scanning image...", STR_STATE_LOCK);
}
#else
/* The fast build: SERSCAN writes the file. */
HFILE ScanOptGray(LPCSTR name) {
    return FastScan(name, STR_STATE_LOCK, PID_SCAN_OPTGRAY, nullptr, FastColorToFile);
}
#endif
