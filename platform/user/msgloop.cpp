// The message loop's calls: SendMessage, PostMessage, PostQuitMessage,
// GetMessage, PeekMessage, WaitMessage, TranslateMessage, DispatchMessage.
//
// A message is taken in this order: posted messages, then input (raw
// events turned into messages one at a time), the quit request, WM_PAINT
// for a window with an invalid area, and WM_TIMER. With nothing to take,
// GetMessage runs the idle hook and waits on the display backend; it never
// spins.
#include <algorithm>

#include "automation/idle.h"
#include "kernel/handles.h"
#include "pixplat/kernel.h"
#include "user/input_queue.h"
#include "user/input_router.h"
#include "user/mouse.h"
#include "user/paint.h"
#include "user/posted_queue.h"
#include "user/screen.h"
#include "user/timers.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// The longest wait between looks at the queue: a post from another thread
// cannot wake the backend's wait.
constexpr int kMaxWaitMs = 50;
constexpr int kFilteredTimerWaitMs = 10;

DWORD last_pos = 0;
LONG last_time = 0;

bool fetch(MSG* out, const MessageFilter& filter, bool remove) {
    screen::present_if_due();
    RawInputQueue::instance().pump_backend();
    Timers::instance().run_callbacks();
    std::optional<MSG> msg = PostedQueue::instance().take(filter, remove);
    if (!msg)
        msg = InputRouter::instance().take(filter, remove);
    if (!msg) {
        if (auto code = PostedQueue::instance().take_quit(remove)) {
            msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(*code);
        }
    }
    if (!msg)
        msg = next_paint(filter);
    if (!msg)
        msg = Timers::instance().take_due(filter, remove);
    if (!msg)
        return false;
    if (msg->time == 0)
        msg->time = GetCurrentTime();
    *out = *msg;
    return true;
}

int wait_time() {
    int ms = kMaxWaitMs;
    // A timer due but not taken belongs to a window the filter leaves out:
    // it must not make the loop spin.
    if (const int t = Timers::instance().ms_until_next(); t >= 0)
        ms = std::min(ms, t > 0 ? t : kFilteredTimerWaitMs);
    if (const int p = screen::ms_until_present(); p >= 0)
        ms = std::min(ms, std::max(p, 1));
    return ms;
}

// Waits until fetch finds a message for the filter.
void fetch_waiting(MSG* out, const MessageFilter& filter, bool remove) {
    while (!fetch(out, filter, remove)) {
        run_idle_hook();
        if (fetch(out, filter, remove))
            return;
        screen::wait_input(wait_time());
    }
}

void note_retrieved(const MSG& msg) {
    last_pos = static_cast<DWORD>(MAKELONG(msg.pt.x, msg.pt.y));
    last_time = static_cast<LONG>(msg.time);
}

} // namespace

} // namespace pix

using pix::MessageFilter;

LRESULT SendMessage(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    const pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    return w->proc(wnd, message, wparam, lparam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return proc != nullptr ? proc(wnd, message, wparam, lparam) : 0;
}

BOOL PostMessage(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // May come from another thread: only the handle table is asked.
    if (wnd != 0 && pix::HandleTable::instance().kind_of(wnd) != pix::HandleKind::Window)
        return FALSE;
    MSG msg{};
    msg.hwnd = wnd;
    msg.message = message;
    msg.wParam = wparam;
    msg.lParam = lparam;
    msg.time = GetCurrentTime();
    msg.pt = POINT{static_cast<int16_t>(pix::Mouse::instance().x()),
                   static_cast<int16_t>(pix::Mouse::instance().y())};
    pix::PostedQueue::instance().post(msg);
    return TRUE;
}

void PostQuitMessage(int code) {
    pix::PostedQueue::instance().post_quit(code);
}

BOOL GetMessage(MSG* msg, HWND wnd, UINT first, UINT last) {
    MSG local{};
    MSG* out = msg != nullptr ? msg : &local;
    pix::fetch_waiting(out, MessageFilter{wnd, first, last}, true);
    pix::note_retrieved(*out);
    return out->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND wnd, UINT first, UINT last, UINT remove) {
    MSG local{};
    MSG* out = msg != nullptr ? msg : &local;
    if (!pix::fetch(out, MessageFilter{wnd, first, last}, (remove & PM_REMOVE) != 0))
        return FALSE;
    pix::note_retrieved(*out);
    return TRUE;
}

void WaitMessage(void) {
    MSG msg{};
    pix::fetch_waiting(&msg, MessageFilter{}, false);
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // The character the key made travels in bits 16..23 of lParam.
    const WPARAM ch = static_cast<WPARAM>((static_cast<uintptr_t>(msg->lParam) >> 16) & 0xFF);
    if (ch == 0)
        return FALSE;
    PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr)
        return 0;
    const pix::Wnd* w = pix::WindowTree::instance().find(msg->hwnd);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    if (msg->message == WM_PAINT)
        return pix::dispatch_paint(w->proc, *msg);
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos(void) {
    return pix::last_pos;
}

LONG GetMessageTime(void) {
    return pix::last_time;
}
