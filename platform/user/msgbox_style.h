// What a message box's type flags ask for: its buttons in order, the
// default one, its icon and its modality, with the names the transcript
// uses for them.
#pragma once

#include <vector>

#include "pixplat/types.h"

namespace pix {

struct MessageBoxStyle {
    std::vector<int> buttons; // IDOK ..., left to right
    int default_answer;       // the default button's id
    const char* buttons_name; // "ok", "okcancel", ...
    const char* icon_name;    // "none", "stop", "question", "exclamation", "information"
    const char* modal_name;   // "application", "system", "task"

    bool has_button(int id) const;
};

// An unknown button set is shown as MB_OK; a default button beyond the
// set's buttons falls back to the first.
MessageBoxStyle message_box_style(UINT type);

// "ok", "cancel", "abort", "retry", "ignore", "yes", "no"; "none" for any
// other value.
const char* message_box_answer_name(int id);

} // namespace pix
