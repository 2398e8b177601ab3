/*
 * The black-and-white parameters dialog "BWPARAMS": the threshold
 * (thresh_min to thresh_max) and a positive or negative image. A black and
 * white scan has two levels.
 */
#include "common/bw_dlg.h"

#include "common/dlgtools.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

BOOL SetupBWDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        ScanStateRec* copy = LockTmpState();
        if (copy == nullptr) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        int_thresh_val = copy->threshold;
        int_positive = copy->positive;
        GlobalUnlock(hTmpState);
        SetCheck(dlg, IDP_CHECK, int_positive);
        SetNumberField(dlg, IDP_EDIT, IDP_SCROLL, int_thresh_val, thresh_min, thresh_max,
                       thresh_text);
        return TRUE;
    }
    case WM_VSCROLL:
        StepNumber(dlg, wParam, &int_thresh_val, thresh_min, thresh_max, IDP_EDIT, thresh_text);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDP_CHECK:
            Toggle(dlg, IDP_CHECK, &int_positive);
            return TRUE;
        case IDP_EDIT:
            DoEditText(dlg, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam), IDP_EDIT,
                       thresh_text, &int_thresh_val, EDIT_INTEGER, EDIT_NUMBER_CHARS, thresh_min,
                       thresh_max);
            return TRUE;
        case IDP_OK: {
            ScanStateRec* copy = LockTmpState();
            if (copy == nullptr) {
                EndDialog(dlg, 0);
                return TRUE;
            }
            copy->threshold = int_thresh_val;
            copy->positive = int_positive;
            copy->scan_mode = SCAN_MODE_BW;
            copy->levels = 2;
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
