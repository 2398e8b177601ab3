/*
 * The optimised-gray scan: the scanner delivers colour, the application derives the gray levels.
 */
#include "common/ogray.h"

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

/* The fast build: ScanState must be there before SERSCAN runs (the same
 * string when it is not); the file SERSCAN writes is complete as it
 * stands. */
HFILE ScanOptGray(LPCSTR name) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(STR_STATE_LOCK);
        return HFILE_ERROR;
    }
    GlobalUnlock(hScanState);
    const HFILE fh = FastColorToFile(name);
    CleanProcResource(PID_SCAN_OPTGRAY);
    return fh < 0 ? HFILE_ERROR : fh;
}
#endif
