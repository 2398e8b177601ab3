/*
 * Keeps posted messages in arrival order, with the quit request as a flag beside them. One mutex
 * guards both, and the methods that touch them hold it from start to end. take() does not look at
 * the quit flag, so a caller has to ask take_quit() as well.
 */
#include "user/posted_queue.h"

#include <algorithm>

#include "user/window_tree.h"

namespace pix {

bool MessageFilter::takes_window(HWND target) const {
    if (wnd == 0 || target == wnd)
        return true;
    WindowTree& tree = WindowTree::instance();
    return is_descendant(tree.find(wnd), tree.find(target));
}

PostedQueue& PostedQueue::instance() {
    static PostedQueue queue;
    return queue;
}

void PostedQueue::post(const MSG& msg) {
    std::lock_guard lock(mutex_);
    messages_.push_back(msg);
}

std::optional<MSG> PostedQueue::take(const MessageFilter& filter, bool remove) {
    std::lock_guard lock(mutex_);
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (!filter.takes_message(it->message) || !filter.takes_window(it->hwnd))
            continue;
        MSG msg = *it;
        // A peeked message stays in its place, so the same filter finds it again.
        if (remove)
            messages_.erase(it);
        return msg;
    }
    return std::nullopt;
}

void PostedQueue::drop_window(HWND wnd) {
    std::lock_guard lock(mutex_);
    messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                   [wnd](const MSG& m) { return m.hwnd == wnd; }),
                    messages_.end());
}

void PostedQueue::post_quit(int code) {
    std::lock_guard lock(mutex_);
    // A second request before the first is taken replaces its code.
    quit_ = true;
    quit_code_ = code;
}

std::optional<int> PostedQueue::take_quit(bool remove) {
    std::lock_guard lock(mutex_);
    if (!quit_)
        return std::nullopt;
    if (remove)
        quit_ = false;
    return quit_code_;
}

} // namespace pix
