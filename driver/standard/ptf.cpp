/*
 * The prescan into the file the application opened for it. Gray levels of
 * the prescan come from the level map for 64 levels that the set-up
 * builds.
 */
#include "standard/ptf.h"

#include "common/dll.h"
#include "common/openexit.h"
#include "common/sdv.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "standard/i_scan.h"
#include "standard/scan.h"
#include "standard/sscan.h"

namespace {

/* Levels of the prescan picture. */
#define PRESCAN_LEVELS 64

void prescan_done(void) {
    CloseScanStatus();
    CleanProcResource(PID_PRESCAN);
    buf1 = nullptr;
    buf2 = nullptr;
}

int16_t prescan_failed(LPCSTR text) {
    prescan_done();
    FailScan(hMainWnd, text);
    return -1;
}

} // namespace

int16_t SDV_PreScanToFile(int16_t fh, LPCSTR, int16_t, int16_t) {
    imr = SCAN_MODE_PRESCAN;
    ncr = PRESCAN_LEVELS;

    const char* failed = AllocLineBuffers(PID_PRESCAN);
    if (failed != nullptr)
        return prescan_failed(failed);
    if (SetSlowScan() != 0)
        return prescan_failed(nullptr);
    if (scanner_write("s5", 2) != 0)
        return prescan_failed("Failed StartScan Command [S]");
    uint8_t reply[4] = {0, 0, 0, 0};
    if (GetSizes(reinterpret_cast<char*>(reply), 0) != 0)
        return prescan_failed("Failed to Get Scan Size");

    fast_timeout = shortDelay;
    read_timeout = longDelay;
    const HFILE result = ScanGrayToFile(fh, ReplySize(reply));

    EnableHardwareInput(TRUE);
    prescan_done();
    CloseScanComm();
    return result < 0 ? static_cast<int16_t>(result) : 0;
}
