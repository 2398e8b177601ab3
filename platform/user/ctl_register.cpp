// Registers "BUTTON", "STATIC", "EDIT", "LISTBOX" and "SCROLLBAR" when the
// platform library is loaded, before any program can register a class of
// its own.
#include "user/ctl_classes.h"

namespace pix::ctl {

namespace {

struct ClassEntry {
    const char* name;
    WNDPROC proc;
    UINT style;
};

bool register_controls() {
    static const ClassEntry entries[] = {
        {"BUTTON", button_proc, CS_DBLCLKS},       {"STATIC", static_proc, 0},
        {"EDIT", edit_proc, CS_DBLCLKS},           {"LISTBOX", listbox_proc, CS_DBLCLKS},
        {"SCROLLBAR", scrollbar_proc, CS_DBLCLKS},
    };
    for (const ClassEntry& e : entries) {
        WNDCLASS wc{};
        wc.style = e.style;
        wc.lpfnWndProc = e.proc;
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = e.name;
        RegisterClass(&wc);
    }
    install_scroll_control_hooks();
    return true;
}

[[maybe_unused]] const bool registered = register_controls();

} // namespace

} // namespace pix::ctl
