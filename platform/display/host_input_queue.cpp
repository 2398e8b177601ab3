/*
 * Passes input events between threads through a bounded deque under one mutex. Producers add and
 * then signal; the consumer waits and then drains, and wait() itself removes nothing.
 */
#include "display/host_input_queue.h"

#include <algorithm>
#include <chrono>

namespace pix {

void HostInputQueue::push(const InputEvent& event) {
    push_all({event});
}

void HostInputQueue::push_all(const std::vector<InputEvent>& events) {
    if (events.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        for (const InputEvent& event : events)
            add(event);
    }
    // Signalled after the lock is released, so a woken thread need not block on it again.
    ready_.notify_all();
}

void HostInputQueue::add(const InputEvent& event) {
    // When full, the oldest move makes room; with no move queued, a new move is dropped, and
    // otherwise the oldest event goes.
    if (events_.size() >= kMaxEvents) {
        auto move = std::find_if(events_.begin(), events_.end(), [](const InputEvent& e) {
            return e.kind == InputEvent::Kind::MouseMove;
        });
        if (move != events_.end())
            events_.erase(move);
        else if (event.kind == InputEvent::Kind::MouseMove)
            return;
        else
            events_.pop_front();
    }
    events_.push_back(event);
}

void HostInputQueue::drain(std::vector<InputEvent>& out) {
    std::lock_guard lock(mutex_);
    out.insert(out.end(), events_.begin(), events_.end());
    events_.clear();
    woken_ = false;
}

void HostInputQueue::wait(int timeout_ms) {
    std::unique_lock lock(mutex_);
    // The flag makes a wake_all() that came before this call count too.
    ready_.wait_for(lock, std::chrono::milliseconds(std::max(timeout_ms, 0)),
                    [&] { return !events_.empty() || woken_; });
    woken_ = false;
}

void HostInputQueue::wake_all() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    ready_.notify_all();
}

} // namespace pix
