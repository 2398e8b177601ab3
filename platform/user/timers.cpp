// SetTimer and KillTimer, and the timer list behind them.
#include "user/timers.h"

#include <algorithm>
#include <climits>

#include "pixplat/kernel.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// Reading the unsigned difference as signed keeps the order right when the tick count wraps: due
// 0xFFFFFFF0 and now 0x10 differ by 0x20, so the timer is due. This holds while the two lie less
// than 2^31 ticks apart.
bool is_due(DWORD due, DWORD now) {
    return static_cast<int32_t>(now - due) >= 0;
}

} // namespace

Timers& Timers::instance() {
    static Timers timers;
    return timers;
}

UINT Timers::set(HWND wnd, UINT id, UINT elapse_ms) {
    // A window timer's id is its result, so 0 cannot be one.
    if (wnd != 0 && (id == 0 || WindowTree::instance().find(wnd) == nullptr))
        return 0;
    // A period of 0 becomes 1, otherwise a timer just taken would be due again in the same tick.
    const DWORD elapse = std::max<UINT>(elapse_ms, 1);
    const DWORD now = GetCurrentTime();
    if (wnd == 0) {
        // A timer without a window gets an id of its own.
        id = next_thread_id_++;
        // Zero is skipped on wrap because it is the failure result.
        if (next_thread_id_ == 0)
            next_thread_id_ = 1;
    } else {
        // Setting an id the window already uses restarts that timer in place with the new period
        // and adds no second entry.
        for (Timer& t : timers_)
            if (t.token == 0 && t.wnd == wnd && t.id == id) {
                t.elapse = elapse;
                t.due = now + elapse;
                return id;
            }
    }
    timers_.push_back(Timer{wnd, id, elapse, now + elapse, 0, {}});
    return id;
}

// The token test keeps callback timers out of reach: they are stored with window 0 and id 0, which
// KillTimer(0, 0) would otherwise match.
bool Timers::kill(HWND wnd, UINT id) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.token == 0 && t.wnd == wnd && t.id == id;
    });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    return true;
}

void Timers::kill_window(HWND wnd) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.token == 0 && t.wnd == wnd; }),
                  timers_.end());
}

std::optional<MSG> Timers::take_due(const MessageFilter& filter, bool remove) {
    if (!filter.takes_message(WM_TIMER))
        return std::nullopt;
    const DWORD now = GetCurrentTime();
    // List order decides, not lateness: the first due entry the filter takes wins. Without remove
    // it stays due and is found again by the next call.
    for (Timer& t : timers_) {
        if (t.token != 0 || !is_due(t.due, now) || !filter.takes_window(t.wnd))
            continue;
        MSG msg{};
        msg.hwnd = t.wnd;
        msg.message = WM_TIMER;
        msg.wParam = static_cast<WPARAM>(t.id);
        msg.lParam = 0;
        msg.time = now;
        if (remove)
            t.due = now + t.elapse;
        return msg;
    }
    return std::nullopt;
}

int Timers::set_callback(UINT elapse_ms, std::function<void()> fn) {
    const DWORD elapse = std::max<UINT>(elapse_ms, 1);
    const int token = next_token_++;
    timers_.push_back(Timer{0, 0, elapse, GetCurrentTime() + elapse, token, std::move(fn)});
    return token;
}

void Timers::kill_callback(int token) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.token == token; }),
                  timers_.end());
}

void Timers::run_callbacks() {
    const DWORD now = GetCurrentTime();
    std::vector<int> due;
    for (Timer& t : timers_)
        if (t.token != 0 && is_due(t.due, now)) {
            // The next period counts from now, which drops missed ones: due 100, period 50, run at
            // 270 gives 320. Moving it before any callback runs also stops a nested run_callbacks
            // from starting the same one again.
            t.due = now + t.elapse;
            due.push_back(t.token);
        }
    // A callback may kill timers or set new ones: find each again.
    for (int token : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.token == token; });
        if (it != timers_.end()) {
            // The function is copied because the callback may kill its own timer or grow the list,
            // either of which would destroy or move the stored one while it runs.
            auto fn = it->fn;
            fn();
        }
    }
}

int Timers::ms_until_next() const {
    if (timers_.empty())
        return -1;
    const DWORD now = GetCurrentTime();
    int best = INT_MAX;
    for (const Timer& t : timers_) {
        // An overdue timer gives a negative difference, raised to 0 below: due 500 at tick 530
        // gives -30, so 0. Callback timers count here too.
        const int32_t left = static_cast<int32_t>(t.due - now);
        best = std::min(best, std::max(0, static_cast<int>(left)));
    }
    return best;
}

} // namespace pix

UINT SetTimer(HWND wnd, UINT id, UINT elapse_ms, void* /*reserved*/) {
    return pix::Timers::instance().set(wnd, id, elapse_ms);
}

BOOL KillTimer(HWND wnd, UINT id) {
    return pix::Timers::instance().kill(wnd, id) ? TRUE : FALSE;
}
