// The message box's window: a modal dialog made from a template built at
// run time, with the icon, the wrapped text and the buttons of its type.
#pragma once

#include <optional>
#include <string>

#include "user/msgbox_style.h"

namespace pix {

struct MessageBoxRequest {
    HWND owner = 0;
    std::string text;
    std::string caption;
    UINT type = 0;
    // Pressed through its button when the box first has nothing to do.
    std::optional<int> press_when_idle;
};

// Shows the box until it is answered; returns the button's id, or 0 when
// the box cannot be made.
int run_message_box_window(const MessageBoxRequest& request);

// The text cut into lines no wider than max_width pixels: at line breaks
// in the text, else at the last blank that fits, else inside a word too
// long for a line.
std::vector<std::string> wrap_text(HDC dc, const std::string& text, int max_width);

} // namespace pix
