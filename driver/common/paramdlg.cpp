/*
 * The behaviour that the mode parameters dialogs share.
 */
#include "common/paramdlg.h"

#include "common/dlgtools.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

// Opening locks the setup dialog's copy, lets d->load fill the variables and shows them; the edit,
// scroll and check box messages then change only those variables. The copy itself changes on OK
// alone, through d->store, so Cancel leaves it untouched. EndDialog passes 1 when the copy was
// stored into and 0 otherwise, also when a lock fails.
BOOL ParamDialogProc(const ParamDialog* d, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const ScanStateRec* copy = LockTmpState();
        if (copy == nullptr) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        d->load(copy);
        GlobalUnlock(hTmpState);
        if (d->check_id != 0)
            SetCheck(dlg, d->check_id, *d->flag);
        SetNumberField(dlg, IDP_EDIT, IDP_SCROLL, *d->value, d->min, d->max, d->text);
        return TRUE;
    }
    case WM_VSCROLL:
        StepNumber(dlg, wParam, d->value, d->min, d->max, IDP_EDIT, d->text);
        return TRUE;
    case WM_COMMAND:
        // The id comes from the descriptor, so it cannot be a case label below. The test for 0
        // keeps a dialog without a check box from reaching its null flag.
        if (d->check_id != 0 && wParam == static_cast<WPARAM>(d->check_id)) {
            Toggle(dlg, d->check_id, d->flag);
            return TRUE;
        }
        switch (wParam) {
        case IDP_EDIT:
            DoEditText(dlg, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam), IDP_EDIT, d->text,
                       d->value, EDIT_INTEGER, EDIT_NUMBER_CHARS, d->min, d->max);
            return TRUE;
        case IDP_OK: {
            ScanStateRec* copy = LockTmpState();
            if (copy == nullptr) {
                EndDialog(dlg, 0);
                return TRUE;
            }
            d->store(copy);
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
