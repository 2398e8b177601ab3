// The view window's frame times on the headless 1024 x 768 screen of the
// adapter that PIXORA_ADAPTER names (vga256, 8514 or ega16), for an
// 800 x 1280 rendered colour image shown in a main window that fills the
// screen above the icon row:
//   BM_PaintWhole   the whole view window painted again from the file
//   BM_ScrollLine   a 4-line scroll and the paint it makes, up and down
//   BM_ScrollPage   a page scroll (a quarter of the range) and its paint
// items_per_second counts the client area's pixels for a whole paint and
// the scrolled lines for a scroll.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/pixapp.h"
#include "main_metrics.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixplat/api.h"
#include "pixplat/automation.h"
#include "render/dacs.h"
#include "render/edit_img.h"
#include "render/vid_tst.h"

namespace {

constexpr unsigned kWidth = 800;
constexpr unsigned kHeight = 1280;

std::filesystem::path work_dir;

void put16(std::vector<uint8_t>& b, size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A rendered colour file: header, descriptor, a palette of 254 colours
// between black and white, and pixels in diagonal bands.
std::vector<uint8_t> image_file() {
    std::vector<uint8_t> f(PXF_DATA_POS + size_t(kWidth) * kHeight, 0);
    std::memcpy(f.data(), "PXF", 3);
    put16(f, 6, 256);
    put16(f, 8, 64);
    put16(f, 10, 1);
    put16(f, 12, 64);
    const size_t d = PXF_DESC_POS;
    put16(f, d + 0, 1);
    put16(f, d + 2, 128);
    put16(f, d + 4, PXF_CLASS_COLOR);
    put16(f, d + 14, kWidth);
    put16(f, d + 16, kHeight);
    f[d + 18] = 8;
    put16(f, d + 20, 254);
    put32(f, d + 24, kWidth * kHeight);
    put32(f, d + 54, PXF_DATA_POS);
    put32(f, d + 58, PXF_PAL_POS);
    for (int i = 1; i < 255; ++i) {
        f[PXF_PAL_POS + 3 * i] = static_cast<uint8_t>(i & 63);
        f[PXF_PAL_POS + 3 * i + 1] = static_cast<uint8_t>((i * 5) & 63);
        f[PXF_PAL_POS + 3 * i + 2] = static_cast<uint8_t>((i * 11) & 63);
    }
    f[PXF_PAL_POS + 765] = f[PXF_PAL_POS + 766] = f[PXF_PAL_POS + 767] = 63;
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x)
            f[PXF_DATA_POS + size_t(y) * kWidth + x] = static_cast<uint8_t>((x + 2 * y) % 254 + 1);
    return f;
}

LRESULT main_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && wp == 202) {
        if (hWnd_ViewWnd != 0)
            DestroyWindow(hWnd_ViewWnd);
        return 0;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}

// The platform, the application's module and the main window's start-up
// state, and the image shown in the view; once per process.
bool show_image() {
    if (hWnd_ViewWnd != 0)
        return true;
    char tmpl[] = "/tmp/pixora-view-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
        return false;
    work_dir = tmpl;
    std::filesystem::current_path(work_dir);
    setenv("PIXORA_WININI", (work_dir / "WIN.INI").c_str(), 1);
    setenv("PIXORA_DISPLAY", "headless", 1);
    if (std::getenv("PIXORA_SCREEN") == nullptr)
        setenv("PIXORA_SCREEN", "1024x768", 1);

    hInst = PixRegisterExecutable(pixapp_module_info());
    if (hInst == 0 || create_list() == nullptr)
        return false;
    const char* adapter = std::getenv("PIXORA_ADAPTER");
    const std::string kind = adapter != nullptr ? adapter : "vga256";
    V_DEVICE = kind == "ega16" ? VDEV_OTHER : kind == "8514" ? VDEV_8514 : VDEV_VGA256;
    PalMethod = V_DEVICE == VDEV_OTHER ? 67 : 0;
    if (V_DEVICE == VDEV_8514 && test_8514() != 0)
        return false;

    WNDCLASS wc{};
    wc.lpfnWndProc = main_proc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "BenchMain";
    WNDCLASS vc{};
    vc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
    vc.lpfnWndProc = ViewWndProc;
    vc.hInstance = hInst;
    vc.hCursor = LoadCursor(0, IDC_ARROW);
    vc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    vc.lpszClassName = "ViewWnd";
    if (!RegisterClass(&wc) || !RegisterClass(&vc))
        return false;
    const int height =
        GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICON) - GetSystemMetrics(SM_CYFRAME);
    hMainWnd = CreateWindow("BenchMain", " Pixora 100 ", WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), height, 0, 0, hInst, nullptr);
    if (hMainWnd == 0)
        return false;
    TakeMainWindowMetrics();
    hPrePal = AllocResMem(0x301, GHND, PAL_BYTES);
    hTmpPal = AllocResMem(0x301, GHND, PAL_BYTES);
    BYTE* pre = static_cast<BYTE*>(GlobalLock(hPrePal));
    if (pre == nullptr)
        return false;
    GetAllDacs(pre, V_DEVICE, PreRegs);
    GlobalUnlock(hPrePal);
    for (int i = 0; i < SYS_COLOR_COUNT; ++i)
        sys_colors[i] = GetSysColor(i);

    const std::vector<uint8_t> bytes = image_file();
    std::ofstream(work_dir / "view.pxf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::snprintf(OpenName, sizeof OpenName, "view.pxf");
    const HFILE fh = _lopen("view.pxf", READ);
    if (fh == HFILE_ERROR || edit_image(hInst, fh) != 0)
        return false;
    pixauto::pump_until_idle();
    return true;
}

int64_t client_pixels() {
    RECT rc;
    GetClientRect(hWnd_ViewWnd, &rc);
    return int64_t(rc.right) * rc.bottom;
}

void BM_PaintWhole(benchmark::State& state) {
    if (!show_image()) {
        state.SkipWithError("cannot show the image");
        return;
    }
    for (auto _ : state) {
        InvalidateRect(hWnd_ViewWnd, nullptr, FALSE);
        UpdateWindow(hWnd_ViewWnd);
    }
    state.SetItemsProcessed(state.iterations() * client_pixels());
}
BENCHMARK(BM_PaintWhole)->Unit(benchmark::kMillisecond);

// Scrolls down by the code until the end of the range, then back up.
void scroll_bench(benchmark::State& state, int down, int up, int step) {
    if (!show_image()) {
        state.SkipWithError("cannot show the image");
        return;
    }
    SendMessage(hWnd_ViewWnd, WM_VSCROLL, SB_TOP, 0);
    int code = down;
    for (auto _ : state) {
        const int before = GetScrollPos(hWnd_ViewWnd, SB_VERT);
        SendMessage(hWnd_ViewWnd, WM_VSCROLL, static_cast<WPARAM>(code), 0);
        if (GetScrollPos(hWnd_ViewWnd, SB_VERT) == before) {
            code = code == down ? up : down;
            SendMessage(hWnd_ViewWnd, WM_VSCROLL, static_cast<WPARAM>(code), 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * step);
}

void BM_ScrollLine(benchmark::State& state) {
    scroll_bench(state, SB_LINEDOWN, SB_LINEUP, 4);
}
BENCHMARK(BM_ScrollLine)->Unit(benchmark::kMillisecond);

void BM_ScrollPage(benchmark::State& state) {
    const int step = show_image() ? vscroll_range / 4 : 0;
    scroll_bench(state, SB_PAGEDOWN, SB_PAGEUP, step);
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!work_dir.empty()) {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(work_dir, ec);
    }
    return 0;
}
