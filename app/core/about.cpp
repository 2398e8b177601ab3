/*
 * The About box.
 */
#include "core/about.h"

#include <cstdio>

#include "core/pixapp.h"

// Shows the free memory when the box opens and ends it on Continue. GlobalCompact(0) reports
// bytes, and the shift by 10 makes whole KB, rounded down: 2,097,152 bytes give "Free Memory: 2048
// KB". The capture taken at opening is released at Continue.
BOOL About(HWND hDlg, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG: {
        char kb[16];
        const DWORD free_bytes = GlobalCompact(0);
        std::snprintf(kb, sizeof kb, "%lu", static_cast<unsigned long>(free_bytes >> 10));
        std::snprintf(str, sizeof str, "Free Memory: %s KB", kb);
        SetDlgItemText(hDlg, ABOUT_FREE_MEM, str);
        SetCapture(GetDlgItem(hDlg, ABOUT_CONTINUE));
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == ABOUT_CONTINUE) {
            EndDialog(hDlg, 1);
            ReleaseCapture();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}
