/*
 * The serial interface dialog "SERIALPARAMS": COM1 or COM2. The standard
 * build's link runs at 9600 baud whatever speed WIN.INI names, so it offers
 * no speed; the fast build offers 9600 or 57600 baud as well, and leaves
 * only the port the machine has when it has one.
 */
#include "common/hard_dlg.h"

#include "common/ssetup.h"
#include "res/dlgids.h"
#if SDV_FAST_BUILD
#include "common/ports.h"
#endif

namespace {

int16_t port_choice = 0; /* the port checked while the dialog is up */

} // namespace

#if SDV_FAST_BUILD

namespace {

int16_t speed_choice = 1; /* the speed checked while the dialog is up */

void choose_port(HWND dlg, int16_t port) {
    CheckRadioButton(dlg, IDH_COM1, IDH_COM2, IDH_COM1 + port);
    port_choice = port;
}

/* With fewer than two ports, the one the machine has is chosen and the
 * other cannot be. */
void offer_ports(HWND dlg) {
    if (BiosSerialPorts() >= 2)
        return;
    if (BiosPortAddress(0) != 0) {
        choose_port(dlg, 0);
        EnableWindow(GetDlgItem(dlg, IDH_COM2), FALSE);
    } else if (BiosPortAddress(1) != 0) {
        choose_port(dlg, 1);
        EnableWindow(GetDlgItem(dlg, IDH_COM1), FALSE);
    }
}

} // namespace

BOOL SetupSerialDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
    case WM_INITDIALOG:
        port_choice = tmp_port;
        speed_choice = tmp_ser_mode;
        offer_ports(dlg);
        CheckRadioButton(dlg, IDH_BAUD_9600, IDH_BAUD_57K, IDH_BAUD_9600 + tmp_ser_mode);
        CheckRadioButton(dlg, IDH_COM1, IDH_COM2, IDH_COM1 + port_choice);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDH_BAUD_9600:
        case IDH_BAUD_57K:
            CheckRadioButton(dlg, IDH_BAUD_9600, IDH_BAUD_57K, wParam);
            speed_choice = static_cast<int16_t>(wParam - IDH_BAUD_9600);
            return TRUE;
        case IDH_COM1:
        case IDH_COM2:
            choose_port(dlg, static_cast<int16_t>(wParam - IDH_COM1));
            return TRUE;
        case IDH_OK:
            tmp_ser_mode = speed_choice;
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

#else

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

#endif
