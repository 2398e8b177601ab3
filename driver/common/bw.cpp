/*
 * The black-and-white scan.
 */
#include "common/bw.h"

#include "common/stf.h"

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 1

#if SDV_STANDARD_BUILD
HFILE ScanBW(LPCSTR name) {
    return ScanToRawFile(name, " Scanning Black and White ...", STR_STATE_LOCK);
}
#endif
