// A stand-in scanner driver for the application's start-up and shut-down:
// SDV_OpenScanner and FailScan as a driver has them (ScanState defaults,
// the work block and ScanInfo of the 4.0 x 6.4-inch bed in the driver's
// own resource list), with no scanner behind them.
//
// WIN.INI section "testdrv" steers it: key "open" = "fail" makes the open
// fail (-1, its list freed), "zero" makes it return 0. It notes each call
// there too, for the tests: key "calls" gets one entry per call
// ("open wnd=.. state=.. lib=.. inst=..", "failscan wnd=.. text=..") and
// key "held" the number of global blocks the open left allocated.
//
// Built twice: testdrv.sdv with both exports, tdnoop.sdv without
// SDV_OpenScanner.
#include <cstdio>
#include <cstring>
#include <string>

#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/api.h"
#include "pixplat/testing.h"

const int16_t rm_pid_count = RM_PID_COUNT;
const int16_t rm_valid_pid_default = 0;

namespace {

constexpr uint16_t kPidOpen = 0x201;
constexpr char kSection[] = "testdrv";

HGLOBAL hSINFO = 0;
HGLOBAL hSD = 0;

void note(const std::string& entry) {
    char old[1024] = {};
    GetProfileString(kSection, "calls", "", old, sizeof old);
    std::string calls = old;
    if (!calls.empty())
        calls += "; ";
    calls += entry;
    WriteProfileString(kSection, "calls", calls.c_str());
}

bool fill_state(HGLOBAL state) {
    auto* s = static_cast<ScanStateRec*>(GlobalLock(state));
    if (s == nullptr)
        return false;
    s->display = 1;
    s->scan_mode = SCAN_MODE_COLOR;
    s->dither = 0;
    s->gamma = 0;
    for (int16_t& v : s->reserved_triplet)
        v = 40;
    s->scan_option = 0;
    s->threshold = 128;
    s->positive = 1;
    s->levels = 256;
    s->x_resolution = 50.0f;
    s->y_resolution = 50.0f;
    s->width = 280;
    s->height = 456;
    GlobalUnlock(state);
    return true;
}

bool fill_info(HGLOBAL info_handle) {
    auto* info = static_cast<ScanInfoRec*>(GlobalLock(info_handle));
    if (info == nullptr)
        return false;
    std::strcpy(info->device_name, "Sharp JX-100");
    info->info_flags[2] = 1;
    info->bed_width = 4.0f;
    info->x_step = 0.04f;
    info->bed_length = 6.4f;
    info->y_step = 0.04f;
    info->max_xdpi = 200;
    info->min_xdpi = 50;
    info->max_ydpi = 200;
    info->min_ydpi = 50;
    static const int16_t caps[45] = {1, 1, 1, 0,   1, 8, 18, 1, 0, 2, 1, 1, 0,   8, 1,
                                     1, 1, 0, 255, 1, 1, 0,  8, 1, 1, 1, 0, 255, 1, 1,
                                     2, 1, 3, 0,   2, 2, 1,  3, 0, 0, 0, 0, 0,   0, 1};
    std::memcpy(info->capability_table, caps, sizeof caps);
    info->build_code = 1;
    info->work_size = SCAN_WORK_SIZE;
    info->work_handle = hSD;
    GlobalUnlock(info_handle);
    return true;
}

[[maybe_unused]] int16_t open_scanner(HWND wnd, HGLOBAL state, HINSTANCE lib, HINSTANCE inst) {
    char entry[96];
    std::snprintf(entry, sizeof entry, "open wnd=%u state=%u lib=%u inst=%u", wnd, state, lib,
                  inst);
    note(entry);
    char mode[16] = {};
    GetProfileString(kSection, "open", "", mode, sizeof mode);
    if (std::strcmp(mode, "zero") == 0)
        return 0;

    const unsigned before = PixTest_GlobalBlockCount();
    if (create_list() == nullptr)
        return -1;
    if (!fill_state(state) || std::strcmp(mode, "fail") == 0) {
        Implode();
        return -1;
    }
    hSD = AllocResMem(kPidOpen, GHND, SCAN_WORK_SIZE);
    hSINFO = hSD != 0 ? AllocResMem(kPidOpen, GHND, SCAN_INFO_SIZE) : 0;
    if (hSINFO == 0 || !fill_info(hSINFO)) {
        Implode();
        return -1;
    }
    char held[16];
    std::snprintf(held, sizeof held, "%u", PixTest_GlobalBlockCount() - before);
    WriteProfileString(kSection, "held", held);
    return static_cast<int16_t>(hSINFO);
}

void fail_scan(HWND wnd, LPCSTR text) {
    EnableHardwareInput(TRUE);
    char entry[160];
    std::snprintf(entry, sizeof entry, "failscan wnd=%u text=%s", wnd,
                  text != nullptr ? text : "null");
    note(entry);
    if (text != nullptr)
        MessageBox(wnd, text, " ScanDriver Message ", MB_OK | MB_ICONASTERISK | MB_SYSTEMMODAL);
}

const PixExport kExports[] = {
#if TESTDRV_WITH_OPEN
    {"SDV_OPENSCANNER", reinterpret_cast<FARPROC>(&open_scanner)},
#endif
    {"FAILSCAN", reinterpret_cast<FARPROC>(&fail_scan)},
};

} // namespace

PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    static const PixModuleInfo info = {TESTDRV_MODULE_NAME,
                                       kExports,
                                       sizeof kExports / sizeof kExports[0],
                                       nullptr,
                                       0,
                                       nullptr,
                                       0};
    return &info;
}
