// Input messages: raw events become messages one at a time, when the
// application asks for a message and no converted one is waiting, so that
// each event is routed by the windows as they are after the messages before
// it were handled.
#pragma once

#include <deque>
#include <optional>

#include "user/posted_queue.h"

namespace pix {

class InputRouter {
  public:
    static InputRouter& instance();

    // The first input message the filter takes, converting raw events as
    // needed.
    std::optional<MSG> take(const MessageFilter& filter, bool remove);
    // Called by the mouse and the keyboard with a converted message.
    void queue(const MSG& msg);
    void drop_window(HWND wnd);

  private:
    std::optional<MSG> find(const MessageFilter& filter, bool remove);
    void convert_next();

    std::deque<MSG> messages_;
};

} // namespace pix
