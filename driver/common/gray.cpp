/*
 * The gray scan.
 */
#include "common/gray.h"

#include "common/stf.h"

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 12

#if SDV_STANDARD_BUILD
HFILE ScanGray(LPCSTR name) {
    return ScanToRawFile(name, "Scanning image ...", STR_STATE_LOCK);
}
#endif
