// Frame times of the windowing layer on the headless 1024x768 screen.
//   BM_FullRepaint  every window of the screen painted again (the desktop,
//                   a main window whose client blits an 800x600 8-bit
//                   bitmap, a dialog with a dozen controls over it), as a
//                   change of the system colours does
//   BM_Scroll4      an 800x600 image window scrolled by 4 pixels and the
//                   uncovered band painted from the bitmap
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "pixplat/api.h"
#include "pixplat/automation.h"

namespace {

constexpr int kImageWidth = 800;
constexpr int kImageHeight = 600;

HDC image_dc = 0;
int scroll_y = 0; // the image row at the top of the window's client area

LRESULT image_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, image_dc, r.left,
               r.top + scroll_y, SRCCOPY);
        EndPaint(wnd, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND)
        return 1; // the picture covers the whole area
    return DefWindowProc(wnd, msg, wp, lp);
}

BOOL dialog_proc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

const PixDlgItem kItems[] = {
    {"STATIC", "&Name:", 0xFFFF, SS_LEFT, 8, 10, 40, 10},
    {"EDIT", "scan0001.pxf", 101, WS_BORDER | WS_TABSTOP, 50, 8, 100, 12},
    {"STATIC", "Resolution:", 0xFFFF, SS_LEFT, 8, 26, 40, 10},
    {"EDIT", "200", 102, WS_BORDER | WS_TABSTOP, 50, 24, 40, 12},
    {"BUTTON", "Colours", 0xFFFF, BS_GROUPBOX, 8, 42, 90, 50},
    {"BUTTON", "&Colour", 103, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 52, 70, 12},
    {"BUTTON", "&Gray", 104, BS_AUTORADIOBUTTON, 14, 64, 70, 12},
    {"BUTTON", "&Line art", 105, BS_AUTORADIOBUTTON, 14, 76, 70, 12},
    {"BUTTON", "&Dither", 106, BS_AUTOCHECKBOX | WS_TABSTOP, 104, 44, 60, 12},
    {"LISTBOX", nullptr, 107, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 104, 60, 70, 40},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 160, 8, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 160, 26, 40, 14},
};
const PixDlgTemplate kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME,
                                40,
                                40,
                                210,
                                110,
                                "Scan Settings",
                                kItems,
                                sizeof kItems / sizeof kItems[0]};
const PixResource kResources[] = {{"DIALOG", "Settings", &kDialog, sizeof kDialog}};
const PixModuleInfo kModule = {"WINBENCH", nullptr, 0, nullptr, 0, kResources, 1};

HINSTANCE instance = 0;

void start_platform() {
    if (instance != 0)
        return;
    setenv("PIXORA_DISPLAY", "headless", 1);
    setenv("PIXORA_SCREEN", "1024x768", 1);
    instance = PixRegisterExecutable(&kModule);
    WNDCLASS wc{};
    wc.lpfnWndProc = image_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "BenchImage";
    RegisterClass(&wc);
    // An 8-bit picture of diagonal bands.
    std::vector<BYTE> bits(size_t(kImageWidth) * kImageHeight);
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x)
            bits[size_t(y) * kImageWidth + x] = static_cast<BYTE>((x + y) & 0xFF);
    HDC screen = GetDC(0);
    image_dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kImageWidth, kImageHeight);
    ReleaseDC(0, screen);
    SetBitmapBits(bitmap, static_cast<DWORD>(bits.size()), bits.data());
    SelectObject(image_dc, bitmap);
}

// Client size of a window whose client area is width x height.
HWND image_window(const char* title, int width, int height) {
    const int frame = 2 * GetSystemMetrics(SM_CXFRAME);
    HWND wnd =
        CreateWindow("BenchImage", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width + frame,
                     height + frame + GetSystemMetrics(SM_CYCAPTION), 0, 0, instance, nullptr);
    pixauto::pump_until_idle();
    return wnd;
}

void BM_FullRepaint(benchmark::State& state) {
    start_platform();
    HWND main = image_window("Pixora", 1000, 700);
    HWND dlg = CreateDialog(instance, "Settings", main, dialog_proc);
    if (main == 0 || dlg == 0) {
        state.SkipWithError("cannot make the windows");
        return;
    }
    pixauto::pump_until_idle();
    const int element = COLOR_WINDOW;
    const DWORD colour = GetSysColor(COLOR_WINDOW);
    for (auto _ : state) {
        SetSysColors(1, &element, &colour); // repaints every window
        pixauto::pump_until_idle();
    }
    DestroyWindow(dlg);
    DestroyWindow(main);
    pixauto::pump_until_idle();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_Scroll4(benchmark::State& state) {
    start_platform();
    HWND wnd = image_window("Image", kImageWidth, kImageHeight - 100);
    if (wnd == 0) {
        state.SkipWithError("cannot make the window");
        return;
    }
    int dy = -4;
    for (auto _ : state) {
        if (scroll_y - dy < 0 || scroll_y - dy > 100)
            dy = -dy;
        scroll_y -= dy;
        ScrollWindow(wnd, 0, dy, nullptr, nullptr);
        UpdateWindow(wnd);
    }
    DestroyWindow(wnd);
    pixauto::pump_until_idle();
}
BENCHMARK(BM_Scroll4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
