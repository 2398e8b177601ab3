/*
 * The gray scan.
 */
#include "common/gray.h"

#include "common/stf.h"
#if SDV_FAST_BUILD
#include "common/dll.h"
#include "common/mess.h"
#include "fast/fs.h"
#include "fast/wspawn.h"
#include "pixora/scanrec.h"
#endif

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 12

#if SDV_FAST_BUILD
/* Blocks of the scan, freed when it ends. */
#define PID_SCAN_GRAY 0x204
/* Shown when a gray scan without dithering fails. */
#define STR_SCAN_FAILED 4
#endif

#if SDV_STANDARD_BUILD
HFILE ScanGray(LPCSTR name) {
    return ScanToRawFile(name, "Scanning image ...", STR_STATE_LOCK);
}
#else
/* The fast build: SERSCAN writes the file. */
HFILE ScanGray(LPCSTR name) {
    const HFILE fh = FastScan(
        name, STR_STATE_LOCK, PID_SCAN_GRAY,
        [](const ScanStateRec* state) {
            dithr = state->dither;
            ncr = state->levels;
        },
        FastGrayToFile);
    /* An undithered gray scan tells the user that it failed. */
    if (fh < 0 && dithr == 0)
        AlertR(STR_SCAN_FAILED);
    return fh;
}
#endif
