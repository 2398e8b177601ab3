// The main window's globals that the view window reads, taken as the
// application takes them: the client size of hMainWnd and the caption and
// scroll-bar sizes. For programs that show the view in a main window of
// their own (the view tests, the view benchmark, the view fuzz target).
#pragma once

#include "core/pixapp.h"

inline void TakeMainWindowMetrics() {
    RECT rc;
    GetClientRect(hMainWnd, &rc);
    xClient = rc.right;
    yClient = rc.bottom;
    CyCaption = static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION));
    VScroll_Size = static_cast<int16_t>(GetSystemMetrics(SM_CXVSCROLL));
    HScroll_Size = static_cast<int16_t>(GetSystemMetrics(SM_CYHSCROLL));
}
