/*
 * Opening the driver: ScanState gets its defaults, the driver makes its
 * own records; and the way out of a failed transfer.
 */
#include "common/openexit.h"

#include <cmath>
#include <cstring>

#include "common/dll.h"
#include "common/mess.h"
#if SDV_FAST_BUILD
#include "common/ports.h"
#endif
#include "pixora/resman.h"
#include "pixora/scanrec.h"

namespace {

#if SDV_STANDARD_BUILD
const int16_t kBuildCode = 1;
#else
const int16_t kBuildCode = 2;
#endif

/* The scanner's capabilities as ScanInfo carries them; the last entry is
 * the build. */
const int16_t kCapabilities[] = {
    1, 1, 1, 0, 1,   8, 18, 1, 0, 2, 1, 1, 0, 8, 1, 1, 1, 0, 255, 1, 1, 0,          8,
    1, 1, 1, 0, 255, 1, 1,  2, 1, 3, 0, 2, 2, 1, 3, 0, 0, 0, 0,   0, 0, kBuildCode,
};
static_assert(sizeof kCapabilities == sizeof(ScanInfoRec::capability_table));

void store_defaults(ScanStateRec* s) {
    s->display = 1;
    s->scan_mode = SCAN_MODE_COLOR;
    s->dither = 0;
    s->gamma = 0;
    s->reserved_triplet[0] = 40;
    s->reserved_triplet[1] = 40;
    s->reserved_triplet[2] = 40;
    s->scan_option = 0;
    s->threshold = 128;
    s->positive = 1;
    s->levels = 256;
    s->x_resolution = 50.0f;
    s->y_resolution = 50.0f;
    s->width = 280;
    s->height = 456;
}

void fill_scan_info(ScanInfoRec* info) {
    std::strcpy(info->device_name, "Sharp JX-100");
    info->info_flags[0] = 0;
    info->info_flags[1] = 0;
    info->info_flags[2] = 1;
    info->bed_width = 4.0f;
    info->x_step = 0.04f;
    info->bed_length = 6.4f;
    info->y_step = 0.04f;
    info->bed_origin[0] = 0.0f;
    info->bed_origin[1] = 0.0f;
    info->max_xdpi = 200;
    info->min_xdpi = 50;
    info->max_ydpi = 200;
    info->min_ydpi = 50;
    std::memcpy(info->capability_table, kCapabilities, sizeof kCapabilities);
    info->info_option = 0;
    info->build_code = kBuildCode;
#if SDV_STANDARD_BUILD
    info->work_size = SCAN_WORK_SIZE;
    info->work_handle = hSD;
#endif
}

#if SDV_FAST_BUILD

/* The port the machine offers when WIN.INI names none: COM2 when there are
 * two or more, else the one the BIOS data area holds an address for, else
 * still none. */
int16_t detect_port(void) {
    if (BiosSerialPorts() >= 2)
        return 1;
    if (BiosPortAddress(0) != 0)
        return 0;
    if (BiosPortAddress(1) != 0)
        return 1;
    return SER_PORT_NONE;
}

/* One entry of a gamma curve (high, low, gamma x 100) for the sample i. */
uint16_t curve_entry(const uint16_t* triple, int i) {
    const double high = triple[0];
    const double low = triple[1];
    const double exponent = triple[2] / 100.0;
    const double v = std::trunc((high - low) * std::pow(i / 255.0, exponent)) + low;
    return static_cast<uint16_t>(v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v);
}

/* The gamma block: every curve set to 255, 0, 45, and the first 256
 * entries of the block computed from the first, which gives the same
 * curve the standard build's fixed table has. Returns -1 when the block
 * cannot be had (the open then fails); a block that cannot be locked is
 * only noted in the trace. */
int make_gamma_table(void) {
    hGT = AllocResMem(PID_OPEN_SCANNER, GHND, GAMMA_TABLE_SIZE);
    if (hGT == 0)
        return -1;
    for (int c = 0; c < GAMMA_LINE_WORDS; c += 3) {
        line[c] = 255;
        line[c + 1] = 0;
        line[c + 2] = 45;
    }
    gt = static_cast<uint16_t*>(GlobalLock(hGT));
    if (gt == nullptr) {
        RM_Report(PID_OPEN_SCANNER, "FAIL LOCK GammaTable ");
        return 0;
    }
    for (int i = 0; i < 256; ++i)
        gt[i] = curve_entry(line, i);
    GlobalUnlock(hGT);
    gt = nullptr;
    return 0;
}

#endif

int16_t open_failed(void) {
    Implode();
    return -1;
}

} // namespace

int16_t SDV_OpenScanner(HWND main_wnd, HGLOBAL scan_state, HINSTANCE lib, HINSTANCE inst) {
    hMainWnd = main_wnd;
    hScanState = scan_state;
    hLib = lib;
    hInst = inst;
    bGammaChange = 0;
    bGammaTable = 0;
    ser_port = 0;
    ser_mode = 0;
    rom_version[0] = '\0';
    CommID = -1;

#if SDV_STANDARD_BUILD
    ser_mode = static_cast<int16_t>(GetProfileInt("scanr", "sbaud", 0));
    ser_port = static_cast<int16_t>(GetProfileInt("scanr", "sport", 0));
#else
    ser_mode = static_cast<int16_t>(GetProfileInt("scanr", "baud", 1));
    ser_port = static_cast<int16_t>(GetProfileInt("scanr", "port", SER_PORT_NONE));
    if (ser_port == SER_PORT_NONE)
        ser_port = detect_port();
#endif

    create_list();

    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return open_failed();
    store_defaults(state);
    GlobalUnlock(hScanState);

    hSD = AllocResMem(PID_OPEN_SCANNER, GHND, SCAN_WORK_SIZE);
    if (hSD == 0)
        return open_failed();
    hSINFO = AllocResMem(PID_OPEN_SCANNER, GHND, SCAN_INFO_SIZE);
    if (hSINFO == 0)
        return open_failed();
    auto* info = static_cast<ScanInfoRec*>(GlobalLock(hSINFO));
    if (info == nullptr)
        return open_failed();
    fill_scan_info(info);
#if SDV_STANDARD_BUILD
    /* ScanInfo stays locked: it is written once and never moves again. */
#else
    GlobalUnlock(hSINFO);
    if (make_gamma_table() != 0)
        return open_failed();
#endif
    return static_cast<int16_t>(hSINFO);
}

void CloseScanComm(void) {
    if (CommID >= 0)
        CloseComm(CommID);
    CommID = -1;
}

void FailScan(HWND wnd, LPCSTR text) {
    EnableHardwareInput(TRUE);
    if (text != nullptr)
        MyAlert(wnd, text);
    CloseScanComm();
}
