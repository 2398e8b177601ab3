// Messages: sent and posted, the order GetMessage takes them in, filters,
// the quit request, timers, the idle hook and the characters
// TranslateMessage makes of keys.
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "wm_support.h"

namespace {

using namespace wm;

// Each test creates windows with the support helpers, fills the queue by posting, by injecting
// input, by a timer or by a quit request, and then takes messages out and compares them with what
// was expected. What reached the window procedure is read back from the shared log through
// messages() and logged(), so a test clears the log when earlier traffic would blur its counts. A
// test that needs its own reply sets handler(), where nullopt means the message was not handled
// there. Timer tests sleep for real time, with margins chosen against the timer's period.
class MessageTest : public WmTest {
  protected:
    void TearDown() override {
        // The idle test's hook captures that test's locals by reference, so it must be gone before
        // the base teardown or a later test can reach an idle loop.
        pix::set_idle_hook(nullptr);
        WmTest::TearDown();
    }

    static void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(MessageTest, SentRunsAtOncePostedWaitsForTheLoop) {
    const HWND h = top("W", WS_POPUP, 0, 0, 10, 10);
    // Doubling wParam ties each result to its message: the sent 21 comes back as 42, and the
    // posted 1 comes back as 2 once DispatchMessage runs it.
    handler() = [](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            return wp * 2;
        return std::nullopt;
    };
    EXPECT_EQ(SendMessage(h, WM_USER, 21, 0), 42);
    EXPECT_EQ(messages(h, {WM_USER}).size(), 1u);

    // The sent WM_USER is already in the log and would make the check for an empty list below
    // fail.
    log().clear();
    EXPECT_TRUE(PostMessage(h, WM_USER, 1, 0));
    EXPECT_TRUE(PostMessage(h, WM_USER + 1, 2, 0));
    EXPECT_TRUE(messages(h, {WM_USER, WM_USER + 1}).empty());
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(DispatchMessage(&m), 2);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));

    EXPECT_FALSE(PostMessage(31000, WM_USER, 0, 0)) << "not a window";
    EXPECT_EQ(SendMessage(31000, WM_USER, 0, 0), 0);
}

TEST_F(MessageTest, GetMessageWaitsForAPostFromAnotherThread) {
    const HWND h = top("W", WS_POPUP, 0, 0, 10, 10);
    std::thread poster([h] {
        // The delay gives GetMessage time to find the queue empty and start waiting. If the post
        // came first, the test would pass without showing the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(h, WM_USER + 3, 7, 0);
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    poster.join();
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_EQ(m.wParam, 7);
}

TEST_F(MessageTest, TakenInOrderPostedInputQuitPaintTimer) {
    const HWND h = top("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    // Takes the messages that creating and showing the window caused, its first paint among them.
    // The focus check follows because the injected key goes to the window with the focus.
    pump();
    ASSERT_EQ(GetFocus(), h);

    // The sources are set up nearly in reverse of the expected order: timer, paint, key, post,
    // quit. The result therefore can't come from the order of arrival.
    ASSERT_EQ(SetTimer(h, 7, 1, nullptr), 7u);
    InvalidateRect(h, nullptr, TRUE);
    key_down('A');
    PostMessage(h, WM_USER, 0, 0);
    PostQuitMessage(3);
    sleep_ms(5); // the timer is due

    std::vector<UINT> order;
    MSG m;
    // GetMessage returns false for WM_QUIT, so the loop ends before recording it and the push
    // after the loop adds it from m. The limit of 5 keeps a wrong order from looping on. Without
    // TranslateMessage the key adds no WM_CHAR to the list.
    while (order.size() < 5 && GetMessage(&m, 0, 0, 0)) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_QUIT}));
    EXPECT_EQ(m.wParam, 3);

    // With the quit request taken, what is left follows.
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    DispatchMessage(&m);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 7);
}

TEST_F(MessageTest, FiltersLeaveOtherMessagesWaiting) {
    const HWND a = top("A", WS_POPUP, 0, 0, 10, 10);
    const HWND b = top("B", WS_POPUP, 0, 0, 10, 10);
    const HWND bc = child(b, 1, 0, 0, 0, 5, 5);
    PostMessage(a, WM_USER, 0, 0);
    PostMessage(bc, WM_USER + 5, 0, 0);
    MSG m;
    // The filter names b but the message belongs to its child bc. PM_NOREMOVE leaves it queued for
    // the range checks that follow.
    EXPECT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE)) << "a child's message is the window's";
    EXPECT_EQ(m.hwnd, bc);
    // The range runs from WM_USER + 1 to WM_USER + 4, between the two posted numbers, so nothing
    // matches and neither message may be lost.
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER + 1, WM_USER + 4, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&m, 0, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, MessagesOfADestroyedWindowAreDropped) {
    const HWND h = top("W", WS_POPUP, 0, 0, 10, 10);
    PostMessage(h, WM_USER, 0, 0);
    SetTimer(h, 1, 1, nullptr);
    DestroyWindow(h);
    // Long enough for the 1 ms timer to be due, so a timer that outlived its window would show up
    // in the peek.
    sleep_ms(3);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, TimersFireOnceWhenLateAndStopWhenKilled) {
    const HWND h = top("W", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(31000, 1, 10, nullptr), 0u) << "not a window";
    EXPECT_EQ(SetTimer(h, 0, 10, nullptr), 0u) << "a window timer needs an id";
    ASSERT_EQ(SetTimer(h, 5, 50, nullptr), 5u);
    // With no window the caller passes id 0 and gets an id back. That number is needed to
    // recognise the ticks and to kill the timer.
    const UINT thread_timer = SetTimer(0, 0, 50, nullptr);
    EXPECT_NE(thread_timer, 0u);
    // At 130 ms the 50 ms timers have passed their due times at 50 and 100, yet each may give a
    // single WM_TIMER: missed periods do not pile up.
    sleep_ms(130); // more than two periods

    MSG m;
    int window_ticks = 0, thread_ticks = 0;
    while (PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        if (m.hwnd == h && m.wParam == 5)
            ++window_ticks;
        if (m.hwnd == 0 && m.wParam == thread_timer)
            ++thread_ticks;
    }
    EXPECT_EQ(window_ticks, 1);
    EXPECT_EQ(thread_ticks, 1);

    EXPECT_TRUE(KillTimer(h, 5));
    EXPECT_FALSE(KillTimer(h, 5));
    EXPECT_TRUE(KillTimer(0, thread_timer));
    // Longer than the 50 ms period, so a timer that was still running would have fired by now.
    sleep_ms(60);
    EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(MessageTest, IdleHookRunsWhenNothingIsLeft) {
    const HWND h = top("W", WS_POPUP, 0, 0, 10, 10);
    int runs = 0;
    // The hook posts a message so that the GetMessage call that ran it has something to return;
    // otherwise that call would go on waiting. The first GetMessage finds WM_USER and leaves runs
    // at 0, the second finds nothing, runs the hook once and returns WM_USER + 9.
    pix::set_idle_hook([&] {
        ++runs;
        PostMessage(h, WM_USER + 9, 0, 0);
    });
    PostMessage(h, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(runs, 0) << "not idle while messages wait";
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 9));
    EXPECT_EQ(runs, 1);
}

TEST_F(MessageTest, WindowIgnoringPaintIsNotAskedForEver) {
    const HWND h = top("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    // Answers WM_PAINT without BeginPaint, so the window itself never marks its area as painted.
    // If that brought the message back each time, the pump() below would not end.
    handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT)
            return 0;
        return std::nullopt;
    };
    pump();
    EXPECT_EQ(messages(h, {WM_PAINT}).size(), 1u);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

// One row of the table: the events are injected in order and together must give a single character
// message, or none.
struct KeyCase {
    const char* label;
    std::vector<pix::InputEvent> events;
    UINT char_message; // 0: none
    WPARAM ch;
};

// Key events give vk and leave ch at 0; a Char event carries its character in ch and passes 0 as
// vk.
pix::InputEvent key_event(pix::InputEvent::Kind kind, int vk, uint8_t ch = 0) {
    pix::InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.ch = ch;
    return e;
}

TEST_F(MessageTest, TranslateMessageMakesCharactersOfKeys) {
    using K = pix::InputEvent::Kind;
    // Letter keys use the capital's code, so 'A' without Shift must come out as 'a'. Control with
    // C gives 3, the letter's place in the alphabet. For the E key followed by a Char event of
    // 0xE9, one message with 0xE9 is expected, not an 'e' as well.
    const KeyCase cases[] = {
        {"letter", {key_event(K::KeyDown, 'A')}, WM_CHAR, 'a'},
        {"shifted letter",
         {key_event(K::KeyDown, VK_SHIFT), key_event(K::KeyDown, 'A')},
         WM_CHAR,
         'A'},
        {"shifted digit",
         {key_event(K::KeyDown, VK_SHIFT), key_event(K::KeyDown, '1')},
         WM_CHAR,
         '!'},
        {"control letter",
         {key_event(K::KeyDown, VK_CONTROL), key_event(K::KeyDown, 'C')},
         WM_CHAR,
         3},
        {"enter", {key_event(K::KeyDown, VK_RETURN)}, WM_CHAR, '\r'},
        {"function key", {key_event(K::KeyDown, VK_F1)}, 0, 0},
        {"the host's character wins",
         {key_event(K::KeyDown, 'E'), key_event(K::Char, 0, 0xE9)},
         WM_CHAR,
         0xE9},
        {"alt letter",
         {key_event(K::KeyDown, VK_MENU), key_event(K::KeyDown, 'F')},
         WM_SYSCHAR,
         'f'},
    };
    const HWND h = top("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    pump();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        log().clear();
        for (const pix::InputEvent& e : c.events)
            pix::inject_input(e);
        pump();
        const auto chars = messages(h, {WM_CHAR, WM_SYSCHAR});
        if (c.char_message == 0) {
            EXPECT_TRUE(chars.empty());
        } else {
            // Comparing the whole list also shows that Shift, Control or Alt going down adds no
            // character of its own. The assertion leaves the test on a mismatch, which protects
            // the [0] in the next check.
            ASSERT_EQ(chars, std::vector<UINT>{c.char_message});
            EXPECT_EQ(logged(h, c.char_message)[0].wp, c.ch);
        }
        // Let every key go again.
        for (const pix::InputEvent& e : c.events)
            if (e.kind == K::KeyDown)
                pix::inject_input(key_event(K::KeyUp, e.vk));
        // Takes the releases now, so a held Shift, Control or Alt can't change the next case's
        // character. What they log is dropped by the clear at the top of the loop.
        pump();
    }
}

} // namespace
