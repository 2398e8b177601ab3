// Host input handed from a backend's presenter thread to the application's
// thread. Bounded: when the application does not drain it for a long time,
// the oldest mouse moves go first, so clicks and keys are kept.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "display/input_event.h"

namespace pix {

class HostInputQueue {
  public:
    static constexpr size_t kMaxEvents = 4096;

    void push(const InputEvent& event);
    // Adds events together, so that a key and the character it made are
    // never drained apart.
    void push_all(const std::vector<InputEvent>& events);
    // Appends everything queued to out; never blocks.
    void drain(std::vector<InputEvent>& out);
    // Waits at most timeout_ms for an event (or a wake_all).
    void wait(int timeout_ms);
    void wake_all();

  private:
    void add(const InputEvent& event); // with mutex_ held

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<InputEvent> events_;
    bool woken_ = false;
};

} // namespace pix
