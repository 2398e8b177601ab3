/*
 * The serial interface dialog "SERIALPARAMS": COM1 or COM2. The link runs
 * at 9600 baud whatever speed WIN.INI names, so no speed is offered.
 */
#include "common/hard_dlg.h"

#include "common/ssetup.h"
#include "res/dlgids.h"

namespace {

int16_t port_choice = 0; /* the port checked while the dialog is up */

} // namespace

BOOL SetupSerialDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
    case WM_INITDIALOG:
        port_choice = tmp_port;
        CheckRadioButton(dlg, IDH_COM1, IDH_COM2, IDH_COM1 + tmp_port);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDH_COM1:
        case IDH_COM2:
            CheckRadioButton(dlg, IDH_COM1, IDH_COM2, wParam);
            port_choice = static_cast<int16_t>(wParam - IDH_COM1);
            return TRUE;
        case IDH_OK:
            tmp_port = port_choice;
            EndDialog(dlg, 1);
            return TRUE;
        case IDH_CANCEL:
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
