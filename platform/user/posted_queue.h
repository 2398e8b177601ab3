// The application's queue of posted messages and the quit request. Other
// threads of the platform (a started program's monitor) may post, so the
// queue has a lock; everything else of the window manager runs on the
// application's thread.
#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "pixplat/window.h"

namespace pix {

// Which messages a GetMessage or PeekMessage call takes.
struct MessageFilter {
    HWND wnd = 0; // 0: any; else this window and the windows below it
    UINT first = 0;
    UINT last = 0; // first and last 0: any message

    bool takes_message(UINT message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
    bool takes_window(HWND target) const;
};

class PostedQueue {
  public:
    static PostedQueue& instance();

    void post(const MSG& msg);
    // The oldest message that the filter takes; removed when asked.
    std::optional<MSG> take(const MessageFilter& filter, bool remove);
    // Drops the messages of a window that is being destroyed.
    void drop_window(HWND wnd);

    void post_quit(int code);
    // The quit request, once; nothing when none is pending.
    std::optional<int> take_quit(bool remove);

  private:
    std::mutex mutex_;
    std::deque<MSG> messages_;
    bool quit_ = false;
    int quit_code_ = 0;
};

} // namespace pix
