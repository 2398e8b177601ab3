// The dialog window's procedure: the dialog procedure first, then the
// dialog's default handling for what it leaves (returns 0 for).
#include "pixplat/controls.h"
#include "pixplat/dialog.h"
#include "pixplat/user.h"
#include "user/dialog_state.h"

namespace pix {

namespace {

HWND first_tab_item(HWND dlg) {
    return GetNextDlgTabItem(dlg, 0, FALSE);
}

void set_default_id(HWND dlg, DialogState& s, WORD id) {
    const HWND old = s.def_id != 0 ? GetDlgItem(dlg, s.def_id) : 0;
    s.def_id = id;
    const HWND now = id != 0 ? GetDlgItem(dlg, id) : 0;
    // While a push button has the focus it is the one drawn as default.
    const HWND focus_button = s.button_focus;
    if (old != 0 && old != now && old != focus_button)
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (now != 0 && focus_button == 0)
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void restore_focus(HWND dlg, DialogState& s) {
    HWND target = s.saved_focus;
    if (target == 0 || !IsWindow(target) || !IsChild(dlg, target))
        target = first_tab_item(dlg);
    if (target != 0)
        dialog_focus_item(dlg, target);
}

LRESULT next_dialog_control(HWND dlg, WPARAM wparam, LPARAM lparam) {
    HWND target;
    if (LOWORD(lparam) != 0)
        target = static_cast<HWND>(wparam);
    else
        target = GetNextDlgTabItem(dlg, dialog_item_of(dlg, GetFocus()), wparam != 0);
    if (target != 0 && IsChild(dlg, target))
        dialog_focus_item(dlg, target);
    return 0;
}

LRESULT default_handling(HWND dlg, DialogState& s, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CLOSE: {
        // Closing a dialog is the same as cancelling it.
        const HWND cancel = GetDlgItem(dlg, IDCANCEL);
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
        return 0;
    }
    case DM_GETDEFID:
        return s.def_id != 0 ? MAKELONG(s.def_id, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        set_default_id(dlg, s, static_cast<WORD>(wparam));
        return TRUE;
    case WM_NEXTDLGCTL:
        return next_dialog_control(dlg, wparam, lparam);
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            if (HWND f = dialog_item_of(dlg, GetFocus()); f != 0)
                s.saved_focus = f;
        } else if (HIWORD(lparam) == 0) {
            restore_focus(dlg, s);
        }
        return 0;
    case WM_SETFOCUS:
        restore_focus(dlg, s);
        return 0;
    case WM_COMMAND:
        // IDOK and IDCANCEL are the procedure's to handle; a dialog that
        // does not stays open.
        return 0;
    case WM_NCDESTROY:
        DialogRegistry::instance().remove(dlg);
        return DefWindowProc(dlg, message, wparam, lparam);
    default:
        return DefWindowProc(dlg, message, wparam, lparam);
    }
}

} // namespace

} // namespace pix

LRESULT DefDlgProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    pix::DialogState* s = pix::DialogRegistry::instance().find(dlg);
    if (s == nullptr)
        return DefWindowProc(dlg, message, wparam, lparam);
    if (const DLGPROC proc = s->proc; proc != nullptr) {
        const BOOL handled = proc(dlg, message, wparam, lparam);
        if (message == WM_INITDIALOG)
            return handled;
        if (handled != 0 && message != WM_NCDESTROY)
            return handled;
        // The procedure may have destroyed the dialog.
        s = pix::DialogRegistry::instance().find(dlg);
        if (s == nullptr)
            return 0;
    } else if (message == WM_INITDIALOG) {
        return TRUE;
    }
    return pix::default_handling(dlg, *s, message, wparam, lparam);
}
