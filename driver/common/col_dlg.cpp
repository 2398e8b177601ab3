/*
 * The colour parameters dialog "COLORPARAMS": the number of colours (2 to
 * 256) and dithering. A level count of 2, which the black-and-white dialog
 * leaves, is offered as 256 colours.
 */
#include "common/col_dlg.h"

#include "common/dlgtools.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

#define COLORS_MIN 2
#define COLORS_MAX 256

BOOL SetupColorDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        ScanStateRec* copy = LockTmpState();
        if (copy == nullptr) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        int_dither = copy->dither;
        int_colors = copy->levels == 2 ? 256 : copy->levels;
        GlobalUnlock(hTmpState);
        SetCheck(dlg, IDP_DITHER, int_dither);
        SetNumberField(dlg, IDP_EDIT, IDP_SCROLL, int_colors, COLORS_MIN, COLORS_MAX, col_text);
        return TRUE;
    }
    case WM_VSCROLL:
        StepNumber(dlg, wParam, &int_colors, COLORS_MIN, COLORS_MAX, IDP_EDIT, col_text);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDP_DITHER:
            Toggle(dlg, IDP_DITHER, &int_dither);
            return TRUE;
        case IDP_EDIT:
            DoEditText(dlg, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam), IDP_EDIT, col_text,
                       &int_colors, EDIT_INTEGER, EDIT_NUMBER_CHARS, COLORS_MIN, COLORS_MAX);
            return TRUE;
        case IDP_OK: {
            ScanStateRec* copy = LockTmpState();
            if (copy == nullptr) {
                EndDialog(dlg, 0);
                return TRUE;
            }
            copy->levels = int_colors;
            copy->dither = int_dither;
            copy->scan_mode = SCAN_MODE_COLOR;
            copy->positive = 1;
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
