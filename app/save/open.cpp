/*
 * The Open and Save As dialogs.
 *
 * Not written yet: each dialog ends as soon as it opens, Open with no file
 * and Save As as cancelled.
 */
#include "save/open.h"

BOOL OpenDlg(HWND hDlg, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        EndDialog(hDlg, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL SaveAsDlg(HWND hDlg, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        EndDialog(hDlg, 2);
        return TRUE;
    }
    return FALSE;
}
