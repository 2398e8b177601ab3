/*
 * The fast build's transfers. SERSCAN creates its output file afresh for
 * every run and deletes it when the run fails, so a file that can be
 * opened afterwards is a finished scan.
 */
#include "fast/fs.h"

#include <cstring>

#include "common/dll.h"
#include "common/mess.h"
#include "fast/wspawn.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"

char fn[PIX_PATH_MAX];

namespace {

/* Levels of the prescan picture. */
#define PRESCAN_LEVELS 64

const char PRESCAN_FILE[] = "prescan.tmp";

HFILE run_into(LPCSTR name) {
    if (name == nullptr || std::strlen(name) >= sizeof fn)
        return HFILE_ERROR;
    std::memcpy(fn, name, std::strlen(name) + 1);
    if (RunScanProgram() != 1)
        return HFILE_ERROR;
    return _lopen(fn, READ_WRITE);
}

} // namespace

HFILE FastColorToFile(LPCSTR name) {
    return run_into(name);
}

HFILE FastGrayToFile(LPCSTR name) {
    return run_into(name);
}

HFILE FastBWtoFile(LPCSTR name) {
    ncr = 2;
    return run_into(name);
}

int16_t SDV_PreScanToFile(int16_t fh, LPCSTR, int16_t, int16_t) {
    _lclose(fh);
    imr = SCAN_MODE_PRESCAN;
    ncr = PRESCAN_LEVELS;
    EnableHardwareInput(FALSE);
    if (RunScanProgram() != 1)
        return -1;
    /* The number just given up is the lowest free one, so the file comes
     * back under it; should another have been taken, the caller's handle
     * would name no prescan, and there is none to read. */
    const HFILE reopened = _lopen(PRESCAN_FILE, READ_WRITE);
    if (reopened == HFILE_ERROR)
        return -1;
    if (reopened != fh) {
        _lclose(reopened);
        return -1;
    }
    return 0;
}

HFILE FastScan(LPCSTR name, int state_string, WORD pid, void (*prepare)(const ScanStateRec*),
               HFILE (*to_file)(LPCSTR)) {
    const auto* state = static_cast<const ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(state_string);
        return HFILE_ERROR;
    }
    if (prepare != nullptr)
        prepare(state);
    GlobalUnlock(hScanState);
    const HFILE fh = to_file(name);
    CleanProcResource(pid);
    return fh < 0 ? HFILE_ERROR : fh;
}
