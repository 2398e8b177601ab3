// What the dialog manager keeps for each dialog window: its procedure, how
// and whether it has ended, the default push button and the control that
// had the focus.
#pragma once

#include <functional>
#include <unordered_map>

#include "pixplat/dialog.h"

namespace pix {

struct DialogState {
    DLGPROC proc = nullptr;
    bool modal = false;
    bool ended = false;
    int result = 0;
    WORD def_id = 0;          // 0: none (Enter then means IDOK)
    HWND saved_focus = 0;     // the control to give the focus back to
    HWND button_focus = 0;    // the push button shown as default while focused
    DWORD template_style = 0; // DS_ flags of the template
    // Run once, the first time the dialog's modal loop has nothing to do
    // (the message box answers a queued answer there).
    std::function<void(HWND)> on_first_idle;
};

class DialogRegistry {
  public:
    static DialogRegistry& instance();

    DialogState* find(HWND dlg);
    DialogState& add(HWND dlg);
    void remove(HWND dlg);

  private:
    std::unordered_map<HWND, DialogState> dialogs_;
};

// The dialog's direct child that is or contains wnd; 0 when none.
HWND dialog_item_of(HWND dlg, HWND wnd);
// WM_GETDLGCODE of a control (0 for none).
UINT dialog_code(HWND ctl, const MSG* msg = nullptr);
// Gives the focus to an item the way the keyboard does: an edit field gets
// its whole text selected; the default push button follows the focus.
void dialog_focus_item(HWND dlg, HWND item);
// Makes the button styles agree with where the focus now is: a focused
// push button is drawn as the default one, otherwise the dialog's default
// push button is.
void dialog_track_default(HWND dlg);

} // namespace pix
