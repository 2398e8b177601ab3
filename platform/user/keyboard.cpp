// The keyboard, GetKeyState and the characters keys make.
#include "user/keyboard.h"

#include "user/focus.h"
#include "user/input_router.h"
#include "user/window_tree.h"

namespace pix {

namespace {

constexpr int kVkCapital = 0x14;
constexpr int kVkF10 = VK_F10;

// Shifted characters of the digit row and of the punctuation keys.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct Punct {
    int vk;
    char plain, shifted;
};
constexpr Punct kPunct[] = {
    {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'},
    {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'},
    {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};

} // namespace

// The order of the tests matters: letters come first because they alone have Ctrl characters here,
// and every other key returns 0 while Ctrl is down, Return and Tab included.
uint8_t key_char(int vk, bool shift, bool ctrl, bool caps_lock) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with C gives 'C' - 'A' + 1 = 3.
        if (ctrl)
            return static_cast<uint8_t>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other: with both on, A makes 'a'. Caps Lock has no
        // effect on digits or punctuation.
        const bool upper = shift != caps_lock;
        return static_cast<uint8_t>(upper ? vk : vk - 'A' + 'a');
    }
    if (ctrl)
        return 0;
    // The table is indexed by the digit: Shift with 2 picks entry 2, '@'.
    if (vk >= '0' && vk <= '9')
        return static_cast<uint8_t>(shift ? kShiftedDigits[vk - '0'] : vk);
    if (vk >= 0x60 && vk <= 0x69) // the keypad's digits
        return static_cast<uint8_t>('0' + vk - 0x60);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 0x1B;
    case 0x6A:
        return '*';
    case 0x6B:
        return '+';
    case 0x6D:
        return '-';
    case 0x6E:
        return '.';
    case 0x6F:
        return '/';
    default:
        break;
    }
    for (const Punct& p : kPunct)
        if (p.vk == vk)
            return static_cast<uint8_t>(shift ? p.shifted : p.plain);
    return 0;
}

Keyboard& Keyboard::instance() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::set_down(int vk, bool is_down) {
    if (vk < 0 || vk >= 256)
        return;
    uint8_t& s = keys_[static_cast<size_t>(vk)];
    // The toggle flips only on the change from up to down; a held key that repeats would otherwise
    // switch Caps Lock back and forth.
    if (is_down && (s & kDown) == 0)
        s ^= kToggled;
    s = is_down ? (s | kDown) : (s & ~kDown);
}

void Keyboard::route(const RawInput& raw) {
    const InputEvent& e = raw.event;
    const int vk = e.vk & 0xFF;
    uint8_t ch = 0;
    if (e.kind == InputEvent::Kind::KeyDown) {
        // The character the host made of this key comes right behind it.
        RawInputQueue& queue = RawInputQueue::instance();
        // The character is taken off the queue before the target is checked, so a key that is
        // dropped below takes its character with it instead of leaving it to arrive as a lone
        // WM_CHAR. If the hardware input state changed between the two events they are not paired,
        // and the character is routed by itself.
        if (auto next = queue.peek(); next && next->event.kind == InputEvent::Kind::Char &&
                                      next->while_disabled == raw.while_disabled) {
            ch = next->event.ch;
            queue.pop();
        } else {
            ch = key_char(vk, down(VK_SHIFT), down(VK_CONTROL), toggled(kVkCapital));
        }
    } else if (e.kind == InputEvent::Kind::Char) {
        ch = e.ch;
    }

    WindowTree& tree = WindowTree::instance();
    HWND target = Focus::instance().focus();
    bool to_active = false;
    if (tree.find(target) == nullptr) {
        target = Focus::instance().active();
        to_active = true;
    }
    Wnd* w = tree.find(target);
    if (w == nullptr)
        return;
    // The mark is looked up on the top-level window, so a child that has the focus inside a marked
    // window gets its keys too.
    const Wnd* top = top_level_of(w);
    if (raw.while_disabled && !(top != nullptr && top->takes_input_when_disabled))
        return;
    if (!takes_input(w))
        return;

    MSG msg{};
    msg.hwnd = target;
    msg.time = raw.time;

    if (e.kind == InputEvent::Kind::Char) {
        // A character with no key before it (typed text from the host).
        msg.message = WM_CHAR;
        msg.wParam = ch;
        msg.lParam = 1;
        InputRouter::instance().queue(msg);
        return;
    }

    const bool is_down = e.kind == InputEvent::Kind::KeyDown;
    // Both values must be read before set_down() changes the state. When Alt is let go,
    // down(VK_MENU) is still true; when it is pressed it is not yet true, hence the test of vk
    // itself.
    const bool was_down = down(vk);
    const bool alt = down(VK_MENU) || vk == VK_MENU;
    set_down(vk, is_down);
    // A fresh press of Alt sets the flag, a repeat of Alt keeps it, and a press of another key
    // clears it. With Alt, F, then Alt repeating, it stays false. Releases leave it alone, so it
    // can still be read after Alt is up.
    if (is_down)
        menu_key_alone_ = vk == VK_MENU && (was_down ? menu_key_alone_ : true);
    const bool sys = alt || vk == kVkF10 || to_active;
    msg.message = is_down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = static_cast<WPARAM>(vk);
    // The low word is a repeat count of 1. A first press of A without modifiers gives 0x00610001
    // ('a' is 0x61); its release has bits 30 and 31 set and no character, 0xC0000001.
    DWORD lp = 1 | (static_cast<DWORD>(is_down ? ch : 0) << 16);
    if (alt)
        lp |= 1u << 29;
    if (was_down)
        lp |= 1u << 30;
    if (!is_down)
        lp |= 1u << 31;
    msg.lParam = static_cast<LPARAM>(static_cast<LONG>(lp));
    InputRouter::instance().queue(msg);
}

} // namespace pix

// The value passes through int16_t so that a key that is down gives a negative int: -32768, or
// -32767 when it is toggled as well. Callers can test for < 0 or for bit 0.
int GetKeyState(int vk) {
    const pix::Keyboard& k = pix::Keyboard::instance();
    int16_t v = 0;
    if (k.down(vk))
        v = static_cast<int16_t>(0x8000);
    if (k.toggled(vk))
        v = static_cast<int16_t>(v | 1);
    return v;
}
