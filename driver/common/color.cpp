/*
 * The colour scan.
 */
#include "common/color.h"

#include "common/stf.h"

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 6

#if SDV_STANDARD_BUILD
HFILE ScanColor(LPCSTR name) {
    return ScanToRawFile(name, "Scanning image ...", STR_STATE_LOCK);
}
#endif
