// The hardware input switch and the raw input queue. While the switch is
// off, keyboard and mouse input is read and dropped: an event that arrives
// then never becomes a message, even after input is enabled again, except
// for windows marked to take it (see inject.h).
#include <atomic>
#include <vector>

#include "pixplat/kernel.h"
#include "pixplat/user.h"
#include "user/inject.h"
#include "user/input_queue.h"
#include "user/screen.h"
#include "user/window_tree.h"

namespace {
std::atomic<bool> input_enabled{true};
}

namespace pix {

RawInputQueue& RawInputQueue::instance() {
    static RawInputQueue queue;
    return queue;
}

void RawInputQueue::push(const InputEvent& event, DWORD time) {
    std::lock_guard lock(mutex_);
    if (events_.size() >= kMaxWaiting)
        return;
    events_.push_back(RawInput{event, time, !input_enabled.load()});
}

void RawInputQueue::pump_backend() {
    std::vector<InputEvent> events;
    screen::poll_input(events);
    const DWORD now = GetCurrentTime();
    for (const InputEvent& e : events)
        push(e, now);
}

std::optional<RawInput> RawInputQueue::pop() {
    std::lock_guard lock(mutex_);
    if (events_.empty())
        return std::nullopt;
    RawInput r = events_.front();
    events_.pop_front();
    return r;
}

std::optional<RawInput> RawInputQueue::peek() {
    std::lock_guard lock(mutex_);
    if (events_.empty())
        return std::nullopt;
    return events_.front();
}

bool RawInputQueue::empty() {
    std::lock_guard lock(mutex_);
    return events_.empty();
}

void inject_input(const InputEvent& event) {
    RawInputQueue::instance().push(event, GetCurrentTime());
}

void inject_input_at(const InputEvent& event, DWORD time) {
    RawInputQueue::instance().push(event, time);
}

void set_takes_input_when_disabled(HWND wnd, bool takes) {
    if (Wnd* w = WindowTree::instance().find(wnd))
        w->takes_input_when_disabled = takes;
}

} // namespace pix

BOOL EnableHardwareInput(BOOL enable) {
    // What the host delivered so far arrived under the old state.
    pix::RawInputQueue::instance().pump_backend();
    return input_enabled.exchange(enable != FALSE) ? TRUE : FALSE;
}

BOOL IsHardwareInputEnabled(void) {
    return input_enabled.load() ? TRUE : FALSE;
}
