/*
 * A full scan: the entry of the scan's mode runs the transfer; the file
 * is left complete and closed for the application to read.
 */
#include "common/stf.h"

#include <cstdio>

#include "common/bw.h"
#include "common/color.h"
#include "common/dll.h"
#include "common/gray.h"
#include "common/mess.h"
#include "common/ogray.h"
#include "common/openexit.h"
#include "common/pxfdll.h"
#include "common/sdv.h"
#include "pixora/scanrec.h"
#if SDV_STANDARD_BUILD
#include "standard/sscan.h"
#endif

#define STR_STF_STATE_LOCK 38

#if SDV_STANDARD_BUILD

HFILE ScanToRawFile(LPCSTR name, LPCSTR status, int msg_id) {
    SetScanStatus(status);
    const HFILE fh = SlowScanToFile(name);
    if (fh <= 0)
        return HFILE_ERROR;
    /* A file whose descriptor does not carry the scanner's size would be
     * read with the wrong size: that scan has failed. */
    if (UpdateImgTable(fh, msg_id) != 0) {
        _lclose(fh);
        return HFILE_ERROR;
    }
    return fh;
}

#endif

/* The status window and the port are closed in both builds (the fast
 * build has neither open), and so is the file of the scan: the application
 * opens it again by name. */
int16_t SDV_ScanToFile(LPCSTR name) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(STR_STF_STATE_LOCK);
        CloseScanStatus();
        CloseScanComm();
        return -1;
    }
    const int16_t mode = state->scan_mode;
    GlobalUnlock(hScanState);

    HFILE result = HFILE_ERROR;
    switch (mode) {
    case SCAN_MODE_COLOR:
        result = ScanColor(name);
        break;
    case SCAN_MODE_GRAY:
        result = ScanGray(name);
        break;
    case SCAN_MODE_OPTGRAY:
        result = ScanOptGray(name);
        break;
    case SCAN_MODE_BW:
        result = ScanBW(name);
        break;
    default:
        std::snprintf(send_buf, sizeof send_buf, "Scan mode %d is not known to the driver", mode);
        MyAlert(hMainWnd, send_buf);
        break;
    }

    CloseScanStatus();
    CloseScanComm();
    if (result > 0)
        _lclose(result);
    return static_cast<int16_t>(result);
}
