/*
 * Writes a transcript line with the action, class and title of a window, leaving out the desktop,
 * message boxes and child windows without a caption.
 */
#include "user/window_events.h"

#include <string>

#include "automation/transcript.h"
#include "user/window_class.h"
#include "user/window_tree.h"

namespace pix {

void window_event(const Wnd* w, const char* action) {
    if (w == nullptr || WindowTree::instance().is_desktop(w))
        return;
    // WS_CAPTION is made of two bits, so both are compared; a child with a plain border has just
    // one of them.
    if (!is_top_level(w) && (w->style & WS_CAPTION) != WS_CAPTION)
        return;
    // A message box writes its own line when it is answered.
    if (w->cls->name == "PixMessageBox")
        return;
    std::string line = "window action=";
    line += action;
    line += " class=";
    line += transcript_quote(w->cls->name);
    line += " title=";
    line += transcript_quote(w->text);
    Transcript::instance().write(std::move(line));
}

} // namespace pix
