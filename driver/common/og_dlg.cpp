/*
 * The optimised gray parameters dialog "OGRAYPARAMS": the number of gray
 * shades (2 to 256). A level count of 2 is offered as 256 shades.
 */
#include "common/og_dlg.h"

#include "common/dlgtools.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

#define SHADES_MIN 2
#define SHADES_MAX 256

BOOL SetupOGrayDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        ScanStateRec* copy = LockTmpState();
        if (copy == nullptr) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        int_colors = copy->levels == 2 ? 256 : copy->levels;
        GlobalUnlock(hTmpState);
        SetNumberField(dlg, IDP_EDIT, IDP_SCROLL, int_colors, SHADES_MIN, SHADES_MAX, ogray_text);
        return TRUE;
    }
    case WM_VSCROLL:
        StepNumber(dlg, wParam, &int_colors, SHADES_MIN, SHADES_MAX, IDP_EDIT, ogray_text);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDP_EDIT:
            DoEditText(dlg, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam), IDP_EDIT, ogray_text,
                       &int_colors, EDIT_INTEGER, EDIT_NUMBER_CHARS, SHADES_MIN, SHADES_MAX);
            return TRUE;
        case IDP_OK: {
            ScanStateRec* copy = LockTmpState();
            if (copy == nullptr) {
                EndDialog(dlg, 0);
                return TRUE;
            }
            copy->levels = int_colors;
            copy->scan_mode = SCAN_MODE_OPTGRAY;
            GlobalUnlock(hTmpState);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDP_CANCEL:
        case IDCANCEL: /* Esc */
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
