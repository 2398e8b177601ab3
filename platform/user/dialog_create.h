// Making a dialog window from a template: the dialog class, the window at
// its place in dialog units, its items in template order (the tab order),
// WM_INITDIALOG and the first focus.
#pragma once

#include <functional>

#include "pixplat/dialog.h"

namespace pix {

struct DialogUnits {
    int cx; // the system font's average character width
    int cy; // and height
};
DialogUnits dialog_base_units();
int dlu_x(int x);
int dlu_y(int y);

// The dialog class's name, and the message box's (a dialog class of its
// own, so that the box can be told apart). Registered on first use.
const char* dialog_class_name();
const char* message_box_class_name();

struct DialogCreation {
    HINSTANCE instance = 0;
    HWND owner = 0;
    DLGPROC proc = nullptr;
    LPARAM init_param = 0;
    bool modal = false;
    const char* class_name = nullptr; // null: the dialog class
    // Called with the dialog's state before any message reaches the
    // procedure (the message box installs its idle action there).
    std::function<void(HWND)> before_init;
};

// Returns the dialog, 0 when it or one of its items cannot be made. A
// modal dialog is left hidden (the modal loop shows it); a modeless one is
// shown when its style says WS_VISIBLE.
HWND create_dialog(const PixDlgTemplate& tmpl, const DialogCreation& how);
// The template of a "DIALOG" resource, checked; null when there is none.
const PixDlgTemplate* find_dialog_template(HINSTANCE instance, LPCSTR name);

} // namespace pix
