/*
 * The black-and-white scan.
 */
#include "common/bw.h"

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

/* The fast build: ScanState must be there before SERSCAN runs (the same
 * string when it is not); the file SERSCAN writes is complete as it
 * stands. */
HFILE ScanBW(LPCSTR name) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(STR_STATE_LOCK);
        return HFILE_ERROR;
    }
    GlobalUnlock(hScanState);
    const HFILE fh = FastBWtoFile(name);
    CleanProcResource(PID_SCAN_BW);
    return fh < 0 ? HFILE_ERROR : fh;
}
#endif
