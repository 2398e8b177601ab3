// The modal loop of DialogBox and the message box.
#pragma once

#include "user/dialog_create.h"

namespace pix {

// Runs a dialog made by create_dialog with modal set: disables the
// owner's top-level window (every other top-level window for a
// system-modal dialog), shows the dialog, routes messages through
// IsDialogMessage until EndDialog, then enables what it disabled,
// reactivates the owner and destroys the dialog. Returns EndDialog's value.
int run_modal_dialog(HWND dlg, HWND owner, bool system_modal);

} // namespace pix
