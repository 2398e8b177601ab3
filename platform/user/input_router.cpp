#include "user/input_router.h"

#include <algorithm>

#include "pixplat/user.h"
#include "user/input_queue.h"
#include "user/keyboard.h"
#include "user/mouse.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// The main window: the topmost shown top-level window without an owner.
HWND main_window() {
    // Takes the first match, so it relies on top_levels() listing the topmost window first. Owned
    // and hidden windows are passed over.
    WindowTree& tree = WindowTree::instance();
    for (HWND h : tree.top_levels()) {
        const Wnd* w = tree.find(h);
        if (w != nullptr && w->owner == 0 && is_shown(w))
            return h;
    }
    return 0;
}

} // namespace

InputRouter& InputRouter::instance() {
    static InputRouter router;
    return router;
}

void InputRouter::queue(const MSG& msg) {
    messages_.push_back(msg);
}

// Removes only messages already converted; raw events still waiting are routed later, by the
// windows that exist then.
void InputRouter::drop_window(HWND wnd) {
    messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                   [wnd](const MSG& m) { return m.hwnd == wnd; }),
                    messages_.end());
}

std::optional<MSG> InputRouter::find(const MessageFilter& filter, bool remove) {
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (!filter.takes_message(it->message) || !filter.takes_window(it->hwnd))
            continue;
        // Copied before the erase, which would leave the iterator dangling.
        MSG msg = *it;
        if (remove)
            messages_.erase(it);
        return msg;
    }
    return std::nullopt;
}

std::optional<MSG> InputRouter::take(const MessageFilter& filter, bool remove) {
    for (;;) {
        if (auto msg = find(filter, remove))
            return msg;
        if (RawInputQueue::instance().empty())
            return std::nullopt;
        // An event may yield no message at all, for instance a key with no window to go to, so the
        // loop searches again rather than expecting a result. Conversion also happens when remove
        // is false: a mere peek can change the key state.
        convert_next();
    }
}

void InputRouter::convert_next() {
    auto input = RawInputQueue::instance().pop();
    if (!input)
        return;
    switch (input->event.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
        Mouse::instance().route(*input);
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Char:
        Keyboard::instance().route(*input);
        break;
    case InputEvent::Kind::Quit:
        // The host window was closed: the user asks the main window to
        // close, as with its system menu. While a modal dialog or a message
        // box holds the main window it is disabled and refuses, as a click
        // on it does.
        if (!input->while_disabled) {
            if (const HWND main = main_window(); main != 0 && !IsWindowEnabled(main)) {
                MessageBeep(0);
            } else if (main != 0) {
                MSG msg{};
                msg.hwnd = main;
                msg.message = WM_SYSCOMMAND;
                msg.wParam = SC_CLOSE;
                msg.time = input->time;
                queue(msg);
            } else {
                PostQuitMessage(0);
            }
        }
        break;
    }
}

} // namespace pix
