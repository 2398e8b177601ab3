/*
 * Program entry and the window classes.
 */
#include "core/winmain.h"

#include "core/bitmap_wnd.h"
#include "core/msgwnd.h"
#include "core/pixapp.h"
#include "pixora/resman.h"
#include "render/edit_img.h"
#include "scan/scan.h"
#include "scan/scanbed.h"

// Starts the program: it registers the window classes, creates the main window and runs the
// message loop until WM_QUIT. hInst is set first because the window procedures use it, and
// creating the main window already runs its WM_CREATE work. A start that fails after the resource
// list exists calls Implode before returning 0.
HBITMAP hPixoraBitmap = 0;
HBRUSH hPixoraBrush = 0;

/* Class styles: redraw on both size changes; aligned adds byte
 * alignment of the client area and of the window. */
#define CLASS_REDRAW (CS_HREDRAW | CS_VREDRAW)
#define CLASS_ALIGNED (CLASS_REDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW)

static BOOL register_class(HINSTANCE hInstance, LPCSTR name, WNDPROC proc, UINT style, HICON icon,
                           HCURSOR cursor, HBRUSH background, LPCSTR menu) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszMenuName = menu;
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}

BOOL BitmapInit(HINSTANCE hInstance) {
    const HICON icon = LoadIcon(hInstance, "pxricon");
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    hPixoraBitmap = LoadBitmap(hInstance, "pxrBrush");
    // The brush must exist before "Pixora" is registered, since the class record takes its handle.
    hPixoraBrush = CreatePatternBrush(hPixoraBitmap);

    /* A class that fails to register fails the start, whichever it is. */
    BOOL ok = TRUE;
    // The test against 0 turns the returned atom into 0 or 1 before the bitwise AND; an even atom
    // would otherwise clear ok. As &= does not short-circuit, the later classes are registered
    // even after a failure.
    ok &= register_class(hInstance, "Pixora", BitmapWndProc, CLASS_ALIGNED, icon, arrow,
                         hPixoraBrush, "Pixora") != 0;
    ok &= register_class(hInstance, "Scanning", ScanWndProc, CLASS_REDRAW, icon, arrow, white,
                         nullptr) != 0;
    ok &= register_class(hInstance, "ViewWnd", ViewWndProc, CLASS_ALIGNED, icon, arrow, white,
                         nullptr) != 0;
    ok &= register_class(hInstance, "ScanBed", ScanBedWndProc, CLASS_REDRAW, icon,
                         LoadCursor(hInstance, "pxrcursor"), white, nullptr) != 0;
    ok &= register_class(hInstance, "RuleX", RuleXWndProc, CLASS_REDRAW, 0, arrow, white,
                         nullptr) != 0;
    ok &= register_class(hInstance, "RuleY", RuleYWndProc, CLASS_REDRAW, 0, arrow, white,
                         nullptr) != 0;
    ok &= register_class(hInstance, "Message", MessageWndProc, CLASS_REDRAW, 0, arrow, white,
                         nullptr) != 0;
    return ok;
}

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR /*lpszCmdLine*/, int nCmdShow) {
    hInst = hInstance;
    // Made before the window, whose WM_CREATE calls AllocResMem.
    if (create_list() == nullptr)
        return 0;
    if (hPrevInstance == 0 && !BitmapInit(hInstance)) {
        Implode();
        return 0;
    }

    /* Maximised; restored it leaves the bottom row free for the icons. */
    const int width = GetSystemMetrics(SM_CXSCREEN);
    // On a 480-line screen with 32-pixel icons and a 4-pixel frame this gives 444.
    const int height =
        GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICON) - GetSystemMetrics(SM_CYFRAME);
    const HWND hWnd = CreateWindow("Pixora", " Pixora 100 ", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0,
                                   0, width, height, 0, 0, hInstance, nullptr);
    // Also 0 when WM_CREATE returns -1, as it does without its palette blocks.
    if (hWnd == 0) {
        Implode();
        return 0;
    }

    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        // A message the modeless dialog has handled must not be dispatched a second time. The
        // handle is read anew for each message, so the dialog may come and go while the loop runs.
        if (hDlgModeless != 0 && IsDialogMessage(hDlgModeless, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The loop ends on WM_QUIT, whose wParam is the value given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
