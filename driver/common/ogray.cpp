/*
 * The optimised-gray scan: the scanner delivers colour, the application derives the gray levels.
 */
#include "common/ogray.h"

#include "common/stf.h"

/* String shown when the finished file's descriptor cannot take the scan's
 * size because ScanState cannot be locked. */
#define STR_STATE_LOCK 21

#if SDV_STANDARD_BUILD
HFILE ScanOptGray(LPCSTR name) {
    return ScanToRawFile(name, "Scanning image...", STR_STATE_LOCK);
}
#endif
