/*
 * The colour scan.
 */
#include "common/color.h"

#include "common/stf.h"
#if SDV_FAST_BUILD
#include "common/dll.h"
#include "common/mess.h"
#include "fast/fs.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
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

/* The fast build: ScanState must be there before SERSCAN runs (the same
 * string when it is not); the file SERSCAN writes is complete as it
 * stands. */
HFILE ScanColor(LPCSTR name) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(STR_STATE_LOCK);
        return HFILE_ERROR;
    }
    GlobalUnlock(hScanState);
    const HFILE fh = FastColorToFile(name);
    CleanProcResource(PID_SCAN_COLOR);
    return fh < 0 ? HFILE_ERROR : fh;
}
#endif
