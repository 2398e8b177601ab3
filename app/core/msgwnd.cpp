/*
 * The "Scan Status" window of the rendering.
 */
#include "core/msgwnd.h"

#include "core/pixapp.h"
#include "render/progress.h"

HWND Message_Control(HWND owner) {
    hWnd_MSG = CreateWindow("Message", " Scan Status ", WS_POPUP | WS_CAPTION,
                            static_cast<int>(yChar * 60), static_cast<int>(yChar * 50),
                            static_cast<int>(xChar * 186), static_cast<int>(yChar * 50), owner, 0,
                            hInst, nullptr);
    return hWnd_MSG;
}

LRESULT MessageWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        hWnd_Message = CreateWindow(
            "Static", "Histogram Preprocessing...", WS_CHILD | WS_VISIBLE | SS_CENTER,
            static_cast<int>(xChar), static_cast<int>(yChar * 10), static_cast<int>(xChar * 184),
            static_cast<int>(yChar * 40), hWnd, static_cast<HANDLE>(MSG_TEXT_ID), hInst, nullptr);
        ShowWindow(hWnd, SW_SHOWNORMAL);
        UpdateWindow(hWnd);
        return 0;
    case WM_DESTROY:
        /* The progress texts must not reach a window that has gone (its
         * handle may soon name another one). */
        if (hWnd == hWnd_MSG) {
            hWnd_MSG = 0;
            hWnd_Message = 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
