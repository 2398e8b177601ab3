// A PXF file opened in the view window as File Open shows it (headless,
// the 256-colour adapter): the window made, every strip painted, scrolled
// to its far corner and painted again, then closed. Every block the view
// took must be given back when it closes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/pixapp.h"
#include "main_metrics.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/api.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "render/dacs.h"
#include "render/edit_img.h"
#include "save/saveas.h"
#include "support/workdir.h"

namespace {

constexpr WORD PID_MAIN_WND = 0x301;
constexpr WORD PID_SCAN_STATE = 0xA01;

// Stands for the main window. It has no background to paint: filling the
// screen each time the view goes would take most of a run.
LRESULT MainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(wnd, msg, wp, lp);
}

void register_class(const char* name, WNDPROC proc, UINT style, HBRUSH brush) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    if (!RegisterClass(&wc))
        std::abort();
}

// What the main window has set up by the time File Open shows a file.
void start_application() {
    hInst = PixRegisterExecutable(pixapp_module_info());
    if (hInst == 0 || create_list() == nullptr)
        std::abort();
    hScanState = AllocResMem(PID_SCAN_STATE, GHND, SCAN_STATE_SIZE);
    V_DEVICE = VDEV_VGA256;
    PalMethod = 0;
    register_class("FuzzMain", MainProc, 0, 0);
    register_class("ViewWnd", ViewWndProc,
                   CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW,
                   static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    hMainWnd = CreateWindow("FuzzMain", " Pixora 100 ", WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                            hInst, nullptr);
    if (hScanState == 0 || hMainWnd == 0)
        std::abort();
    TakeMainWindowMetrics();
    hPrePal = AllocResMem(PID_MAIN_WND, GHND, PAL_BYTES);
    hTmpPal = AllocResMem(PID_MAIN_WND, GHND, PAL_BYTES);
    for (auto [h, regs] : {std::pair{hPrePal, PreRegs}, std::pair{hTmpPal, TmpRegs}}) {
        BYTE* p = static_cast<BYTE*>(GlobalLock(h));
        if (p == nullptr)
            std::abort();
        GetAllDacs(p, V_DEVICE, regs);
        GlobalUnlock(h);
    }
    for (int i = 0; i < SYS_COLOR_COUNT; ++i)
        sys_colors[i] = GetSysColor(i);
    pixauto::pump_until_idle();
}

void scroll(UINT msg, int code) {
    SendMessage(hWnd_ViewWnd, msg, static_cast<WPARAM>(code), 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    setenv("PIXORA_DISPLAY", "headless", 1);
    setenv("PIXORA_SCREEN", "640x480", 1);
    setenv("PIXORA_ADAPTER", "vga256", 1);
    const fuzz::InWorkDir in_work_dir;
    start_application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir in_work_dir;
    if (!fuzz::write_file("view.pxf", data, size))
        return 0;
    const unsigned blocks_before = PixTest_GlobalBlockCount();
    std::snprintf(OpenName, sizeof OpenName, "view.pxf");
    const HFILE fh = _lopen("view.pxf", READ);
    if (fh == HFILE_ERROR)
        return 0;
    image_active = bSaveEnabled = 0;
    IsLongGray = 0;
    const int shown = edit_image(hInst, fh);
    if (shown == -1 && (hWnd_ViewWnd == 0 || !IsWindow(hWnd_ViewWnd)))
        _lclose(fh);
    pixauto::pump_until_idle();
    if (hWnd_ViewWnd != 0 && IsWindow(hWnd_ViewWnd)) {
        scroll(WM_HSCROLL, SB_BOTTOM);
        scroll(WM_VSCROLL, SB_BOTTOM);
        scroll(WM_VSCROLL, SB_PAGEUP);
        pixauto::pump_until_idle();
        DestroyWindow(hWnd_ViewWnd);
        pixauto::pump_until_idle();
    }
    hWnd_ViewWnd = 0;
    if (PixTest_GlobalBlockCount() != blocks_before)
        std::abort(); // the view kept a block after it closed
    return 0;
}
