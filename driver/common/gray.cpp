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
#include "pixora/resman.h"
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

/* The fast build: ScanState must be there before SERSCAN runs (the same
 * string when it is not); the file SERSCAN writes is complete as it
 * stands. */
HFILE ScanGray(LPCSTR name) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(STR_STATE_LOCK);
        return HFILE_ERROR;
    }
    dithr = state->dither;
    ncr = state->levels;
    GlobalUnlock(hScanState);
    const HFILE fh = FastGrayToFile(name);
    CleanProcResource(PID_SCAN_GRAY);
    /* An undithered gray scan tells the user that it failed. */
    if (fh < 0 && dithr == 0)
        AlertR(STR_SCAN_FAILED);
    return fh < 0 ? HFILE_ERROR : fh;
}
#endif
