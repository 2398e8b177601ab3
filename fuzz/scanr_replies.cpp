// The scanner's replies as the standard driver (scanr.sdv) takes them: the
// driver loaded and opened as the application does, then one prescan or
// scan against a peer that plays the input's replies on COM1. Time-outs
// run 1000 times faster (PIXORA_TIME_SCALE, when set, says otherwise): the
// 98-second wait for a line takes 98 ms, the one-second wait for the ACK
// of a closing CAN 1 ms, still far longer than the peer takes to answer.
// After every run the driver must have given back the port, the keyboard
// and mouse, its status window and its blocks.
//
// Input: a byte for the run (low three bits: the scan mode as ScanState
// holds it, 0 colour, 1 gray, 2 optimised gray, 3 black and white, or 4 a
// prescan; the next two: 50, 100 or 200 dots per inch; 0x20 gamma; both
// 0x40 and 0x80: the peer falls silent when its replies run out, so that
// the driver's time-outs run, else it hangs up), the width and the height
// of the area in 1/50 inch (1 + the byte), then the replies (see
// support/reply_peer.h).
#include <cstdint>
#include <cstdlib>

#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixora/sdvproc.h"
#include "pixplat/api.h"
#include "pixplat/testing.h"
#include "support/reply_peer.h"
#include "support/workdir.h"

namespace {

constexpr WORD PID_SCAN_STATE = 0xA01;
constexpr int16_t BED_WIDTH = 200, BED_HEIGHT = 320;

SDV_InitScannerProc Init = nullptr;
SDV_PreScanToFileProc PreScan = nullptr;
SDV_ScanToFileProc ScanToFile = nullptr;
FailScanProc Fail = nullptr;

template <typename F> void find(HINSTANCE lib, F*& f, const char* name) {
    f = reinterpret_cast<F*>(GetProcAddress(lib, name));
    if (f == nullptr)
        std::abort();
}

struct Run {
    int16_t mode; // 0..3 as ScanState holds it, 4 the prescan
    double dpi;
    bool gamma;
    int16_t width, height;
};

void set_state(const Run& r) {
    auto* s = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (s == nullptr)
        std::abort();
    s->scan_mode = r.mode;
    s->gamma = r.gamma ? 1 : 0;
    GlobalUnlock(hScanState);
}

void run_scan(const Run& r) {
    if (r.mode == 4) {
        const HFILE fh = _lcreat("prescan.tmp", 0);
        if (fh == HFILE_ERROR)
            return;
        if (Init(0, 0, 0, r.width, r.height, 0, 4, 0, 1, 50.0, 50.0, 0, 0) == 0)
            PreScan(static_cast<int16_t>(fh), nullptr, 0, 0);
        _lclose(fh);
        return;
    }
    set_state(r);
    /* An optimised-gray scan is a colour scan for the scanner. */
    const int16_t init_mode = r.mode == 2 ? 0 : r.mode;
    if (Init(0, 0, 0, r.width, r.height, 0, init_mode, 0, r.gamma ? 1 : 0, r.dpi, r.dpi, 0, 0) ==
        0) {
        const int16_t fh = ScanToFile("image.pxf");
        if (fh >= 0)
            _lclose(fh);
    }
}

// The driver's message boxes are answered with their default button at
// once, without a window: the box's own window is no input of the driver,
// and its modal loop would take most of a run.
void no_box_window(LPCSTR, LPCSTR) {}

void expect_clean_end(unsigned blocks_before) {
    if (GetCommError(0, nullptr) >= 0 || !IsHardwareInputEnabled() ||
        FindWindow(nullptr, "Scan Status") != 0 || PixTest_GlobalBlockCount() != blocks_before)
        std::abort(); // the run left the port, the input lock, a window or a block behind
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    setenv("PIXORA_DISPLAY", "headless", 1);
    setenv("PIXORA_TIME_SCALE", "1000", 0);
    setenv("PIXORA_WININI", (fuzz::work_dir() + "/WIN.INI").c_str(), 1);
    const fuzz::InWorkDir in_work_dir;
    PixSetMessageBoxSink(&no_box_window);
    hInst = PixRegisterExecutable(pixapp_module_info());
    if (hInst == 0 || create_list() == nullptr)
        std::abort();
    hScanState = AllocResMem(PID_SCAN_STATE, GHND, SCAN_STATE_SIZE);
    const HINSTANCE lib = LoadLibrary("scanr.sdv");
    if (hScanState == 0 || lib < 32)
        std::abort();
    SDV_OpenScannerProc open = nullptr;
    find(lib, open, "SDV_OpenScanner");
    find(lib, Init, "SDV_InitScanner");
    find(lib, PreScan, "SDV_PreScanToFile");
    find(lib, ScanToFile, "SDV_ScanToFile");
    find(lib, Fail, "FailScan");
    if (open(0, hScanState, lib, hInst) <= 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const fuzz::InWorkDir in_work_dir;
    static const double DPI[] = {50.0, 100.0, 200.0, 50.0};
    const Run run{static_cast<int16_t>((data[0] & 7) % 5), DPI[(data[0] >> 3) & 3],
                  (data[0] & 0x20) != 0, static_cast<int16_t>(1 + data[1] % BED_WIDTH),
                  static_cast<int16_t>(1 + data[2] % BED_HEIGHT)};
    const auto at_end =
        (data[0] & 0xC0) == 0xC0 ? fuzz::ReplyPeer::AtEnd::Silence : fuzz::ReplyPeer::AtEnd::HangUp;
    const unsigned blocks_before = PixTest_GlobalBlockCount();
    fuzz::with_peer(data, size, 3, at_end, [&](const std::string& device) {
        setenv("PIXORA_COM1", device.c_str(), 1);
        run_scan(run);
        Fail(0, nullptr);
    });
    expect_clean_end(blocks_before);
    return 0;
}
