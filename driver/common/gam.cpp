/*
 * The gamma correction dialog "GAMMAPARAMS": gamma correction off or on in
 * the setup dialog's copy of ScanState.
 */
#include "common/gam.h"

#include "common/mess.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

namespace {

// Kept outside the procedure because each message is a separate call: the radio buttons set it and
// OK reads it later.
int16_t gamma_choice = 0; /* 0 off, 1 on, while the dialog is up */

const char lock_failed[] = "ssetup failed Scan Lock";

} // namespace

// The block at hTmpState is locked only while it is read at the start or written on OK, so Cancel
// leaves it untouched. EndDialog passes 1 for an accepted choice and 0 for Cancel or a failed
// lock.
BOOL SetupGammaDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
    case WM_INITDIALOG: {
        auto* copy = static_cast<ScanStateRec*>(GlobalLock(hTmpState));
        if (copy == nullptr) {
            MyAlert(dlg, lock_failed);
            EndDialog(dlg, 0);
            return TRUE;
        }
        // Reduced to 0 or 1 because the value is used as an offset from IDG_OFF to choose the
        // button.
        gamma_choice = copy->gamma != 0 ? 1 : 0;
        GlobalUnlock(hTmpState);
        CheckRadioButton(dlg, IDG_OFF, IDG_ON, IDG_OFF + gamma_choice);
        return TRUE;
    }
    case WM_COMMAND:
        switch (wParam) {
        case IDG_OFF:
        case IDG_ON:
            CheckRadioButton(dlg, IDG_OFF, IDG_ON, wParam);
            // This relies on IDG_ON being IDG_OFF + 1, as the offset is the stored value.
            gamma_choice = static_cast<int16_t>(wParam - IDG_OFF);
            return TRUE;
        case IDG_OK: {
            auto* copy = static_cast<ScanStateRec*>(GlobalLock(hTmpState));
            if (copy == nullptr) {
                MyAlert(dlg, lock_failed);
                EndDialog(dlg, 0);
                return TRUE;
            }
            copy->gamma = gamma_choice;
            GlobalUnlock(hTmpState);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDG_CANCEL:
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
