// The raw input queue: what the display backend delivers and what the
// automation injects, in order, each event with its time and whether
// hardware input was enabled when it arrived. The window manager turns the
// events into messages one at a time as the application asks for messages,
// so that each is routed by the windows as they are at that moment.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "display/input_event.h"
#include "pixplat/types.h"

namespace pix {

struct RawInput {
    InputEvent event;
    DWORD time = 0;              // tick count when it arrived
    bool while_disabled = false; // hardware input was disabled then
};

class RawInputQueue {
  public:
    // Events beyond this many waiting are dropped.
    static constexpr size_t kMaxWaiting = 4096;

    static RawInputQueue& instance();

    void push(const InputEvent& event, DWORD time);
    // Takes what the backend has delivered since the last call.
    void pump_backend();
    std::optional<RawInput> pop();
    std::optional<RawInput> peek();
    bool empty();

  private:
    std::mutex mutex_;
    std::deque<RawInput> events_;
};

} // namespace pix
