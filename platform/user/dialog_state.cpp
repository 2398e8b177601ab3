// The dialog registry and the focus rules the dialog functions share.
#include "user/dialog_state.h"

#include "pixplat/controls.h"
#include "user/window_tree.h"

namespace pix {

DialogRegistry& DialogRegistry::instance() {
    static DialogRegistry registry;
    return registry;
}

// The pointer refers into the map and stays good while other dialogs come and go, but not past
// remove for this dialog. Code that lets a procedure run in between has to look the dialog up
// again, as DefDlgProc does.
DialogState* DialogRegistry::find(HWND dlg) {
    auto it = dialogs_.find(dlg);
    return it != dialogs_.end() ? &it->second : nullptr;
}

// Adding a handle that is already present puts its state back to the defaults.
DialogState& DialogRegistry::add(HWND dlg) {
    return dialogs_[dlg] = DialogState{};
}

void DialogRegistry::remove(HWND dlg) {
    dialogs_.erase(dlg);
}

HWND dialog_item_of(HWND dlg, HWND wnd) {
    WindowTree& tree = WindowTree::instance();
    const Wnd* d = tree.find(dlg);
    const Wnd* w = tree.find(wnd);
    if (d == nullptr || w == nullptr || w == d)
        return 0;
    // Climbs until the parent is the dialog: for an edit field inside a control of the dialog, the
    // result is that control. Reaching a top-level window first means wnd lies outside the dialog.
    while (w != nullptr && w->parent != d) {
        if (is_top_level(w))
            return 0;
        w = w->parent;
    }
    return w != nullptr ? w->handle : 0;
}

UINT dialog_code(HWND ctl, const MSG* msg) {
    if (ctl == 0)
        return 0;
    return static_cast<UINT>(SendMessage(ctl, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

namespace {

bool is_push_button(UINT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void set_button_style(HWND button, DWORD style) {
    if (button != 0 && IsWindow(button))
        SendMessage(button, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
}

} // namespace

void dialog_track_default(HWND dlg) {
    DialogState* s = DialogRegistry::instance().find(dlg);
    if (s == nullptr)
        return;
    // Only a push button counts here; focus on another kind of control is treated as no button,
    // which hands the default look back to def_id.
    HWND focus = dialog_item_of(dlg, GetFocus());
    if (focus != 0 && !is_push_button(dialog_code(focus)))
        focus = 0;
    if (focus == s->button_focus)
        return;
    const HWND def = s->def_id != 0 ? GetDlgItem(dlg, s->def_id) : 0;
    // The button that stood in for the default one goes back to normal.
    if (s->button_focus != 0 && s->button_focus != def)
        set_button_style(s->button_focus, BS_PUSHBUTTON);
    if (focus != 0) {
        if (def != 0 && def != focus)
            set_button_style(def, BS_PUSHBUTTON);
        set_button_style(focus, BS_DEFPUSHBUTTON);
    } else if (def != 0) {
        set_button_style(def, BS_DEFPUSHBUTTON);
    }
    s->button_focus = focus;
}

void dialog_focus_item(HWND dlg, HWND item) {
    if (item == 0)
        return;
    SetFocus(item);
    // SetFocus sends messages whose handlers may move the focus on, so the text is selected only
    // if the item really has it.
    if (GetFocus() == item && (dialog_code(item) & DLGC_HASSETSEL) != 0)
        SendMessage(item, EM_SETSEL, 0, MAKELONG(0, 32767));
    if (DialogState* s = DialogRegistry::instance().find(dlg))
        s->saved_focus = item;
    dialog_track_default(dlg);
}

} // namespace pix
