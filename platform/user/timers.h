// Timers on the tick count: WM_TIMER for the application's timers, and
// callbacks for the window manager's own (the repeat of a held scroll
// arrow). A timer that is late fires once, not once for every period
// missed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "user/posted_queue.h"

namespace pix {

class Timers {
  public:
    static Timers& instance();

    // Returns the timer's id (for a window timer the id given), 0 when the
    // window does not exist or the id is 0.
    UINT set(HWND wnd, UINT id, UINT elapse_ms);
    bool kill(HWND wnd, UINT id);
    void kill_window(HWND wnd);
    // WM_TIMER of the first due timer that the filter takes; a removed one
    // starts its next period.
    std::optional<MSG> take_due(const MessageFilter& filter, bool remove);

    // The window manager's own timers. Returns a token for kill_callback.
    int set_callback(UINT elapse_ms, std::function<void()> fn);
    void kill_callback(int token);
    // Runs the callbacks that are due.
    void run_callbacks();

    // Ticks until the next timer is due (0 when one is due), or -1.
    int ms_until_next() const;

  private:
    struct Timer {
        HWND wnd = 0;
        UINT id = 0;
        DWORD elapse = 1;
        DWORD due = 0;
        int token = 0;            // callback timers
        std::function<void()> fn; // callback timers
    };
    std::vector<Timer> timers_;
    UINT next_thread_id_ = 1;
    int next_token_ = 1;
};

} // namespace pix
