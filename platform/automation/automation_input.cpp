// The mouse and the keyboard of the automation: events enter the input
// queue exactly as the display backend puts a user's there.
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "automation/automation_util.h"
#include "pixplat/automation.h"
#include "pixplat/kernel.h"
#include "user/inject.h"

namespace {

using pix::InputEvent;
using Kind = InputEvent::Kind;

// A click that follows the previous one within the double-click time would
// be taken as a double click; single clicks are stamped apart.
constexpr DWORD kClickSpacing = 1000;
DWORD last_click = 0;
// Tells "no click yet" apart from a last click stamped 0, which is a valid tick count.
bool clicked_before = false;

void mouse(Kind kind, int x, int y, int button, DWORD time) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    pix::inject_input_at(e, time);
}

void key(Kind kind, int vk, uint8_t ch = 0) {
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.ch = ch;
    pix::inject_input(e);
}

DWORD single_click_time() {
    DWORD now = GetCurrentTime();
    if (clicked_before && now - last_click < kClickSpacing)
        now = last_click + kClickSpacing;
    return now;
}

// The move goes first so that the pointer is at the point before the button goes down. All three
// events carry the same stamp, which is then kept as the last click for single_click_time().
void press_at(int x, int y, int button, DWORD time) {
    mouse(Kind::MouseMove, x, y, button, time);
    mouse(Kind::ButtonDown, x, y, button, time);
    mouse(Kind::ButtonUp, x, y, button, time);
    last_click = time;
    clicked_before = true;
}

// Turns client coordinates into screen coordinates; when the window is gone it returns false and
// leaves out untouched. x and y are taken by value, so drag() can pass the same POINT as source
// and result.
bool to_screen(HWND wnd, int x, int y, POINT* out) {
    if (!IsWindow(wnd))
        return false;
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(wnd, &p);
    *out = p;
    return true;
}

bool centre(HWND wnd, POINT* out) {
    if (!IsWindow(wnd))
        return false;
    RECT r;
    GetWindowRect(wnd, &r);
    // The window rectangle is already in screen coordinates, so no conversion follows: left 10 and
    // right 30 give x 20.
    out->x = static_cast<int16_t>((r.left + r.right) / 2);
    out->y = static_cast<int16_t>((r.top + r.bottom) / 2);
    return true;
}

// The key that types c on a US keyboard, and whether Shift is held for it.
bool key_for_char(char c, int* vk, bool* shift) {
    // The position in the string is the digit that shares the key: '!' is at 1 and gives the '1'
    // key with Shift, ')' is at 0 and gives '0'.
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    struct Punct {
        int vk;
        char plain, shifted;
    };
    static constexpr Punct kPunct[] = {
        {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'},
        {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'},
        {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
    };
    *shift = false;
    // Virtual key codes of letters are the capital letters themselves, so 'c' becomes 'C' without
    // Shift, while 'C' gives the same code with Shift.
    if (c >= 'a' && c <= 'z') {
        *vk = c - 'a' + 'A';
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        *vk = c;
        *shift = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        *vk = c;
        return true;
    }
    if (c == ' ') {
        *vk = VK_SPACE;
        return true;
    }
    if (c == '\n' || c == '\r') {
        *vk = VK_RETURN;
        return true;
    }
    if (c == '\t') {
        *vk = VK_TAB;
        return true;
    }
    for (int d = 0; d < 10; ++d)
        if (kShiftedDigits[d] == c) {
            *vk = '0' + d;
            *shift = true;
            return true;
        }
    for (const Punct& p : kPunct)
        if (p.plain == c || p.shifted == c) {
            *vk = p.vk;
            *shift = p.shifted == c;
            return true;
        }
    return false;
}

struct NamedKey {
    const char* name;
    int vk;
};
constexpr NamedKey kNamedKeys[] = {
    {"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Esc", VK_ESCAPE},     {"Escape", VK_ESCAPE},
    {"Tab", VK_TAB},      {"Space", VK_SPACE},   {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
    {"Del", VK_DELETE},   {"Left", VK_LEFT},     {"Right", VK_RIGHT},    {"Up", VK_UP},
    {"Down", VK_DOWN},    {"Home", VK_HOME},     {"End", VK_END},        {"PgUp", VK_PRIOR},
    {"PgDn", VK_NEXT},    {"Alt", VK_MENU},
};

// Tries a single letter or digit first, then F1 to F12, then the table without regard to case. "a"
// gives 'A' and "F12" gives VK_F1 + 11; "F13" passes the digit test but not the range, finds no
// table entry and ends as 0, the value for an unknown name.
int key_by_name(const std::string& name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const std::string digits = name.substr(1);
        // Only one or two plain digits reach stoi, which would throw on other text or on a number
        // too large.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12)
                return VK_F1 + n - 1;
        }
    }
    for (const NamedKey& k : kNamedKeys)
        if (::strcasecmp(k.name, name.c_str()) == 0)
            return k.vk;
    return 0;
}

} // namespace

namespace pixauto {

void move_mouse(int x, int y) {
    mouse(Kind::MouseMove, x, y, 0, GetCurrentTime());
}

void click_screen(int x, int y, int button) {
    press_at(x, y, button, single_click_time());
}

// wnd only serves to work out the point; the injected events carry screen coordinates and no
// window.
bool click(HWND wnd, int button) {
    POINT p;
    if (!centre(wnd, &p))
        return false;
    click_screen(p.x, p.y, button);
    return true;
}

bool click_at(HWND wnd, int x, int y, int button) {
    POINT p;
    if (!to_screen(wnd, x, y, &p))
        return false;
    click_screen(p.x, p.y, button);
    return true;
}

bool right_click(HWND wnd) {
    return click(wnd, 1);
}

namespace {
bool double_click_screen(POINT p) {
    const DWORD t = single_click_time();
    press_at(p.x, p.y, 0, t);
    // Stamped 50 ms after the first press, so close that the two make a double click.
    press_at(p.x, p.y, 0, t + 50);
    // A third click must not make another double click.
    last_click = t + 50;
    return true;
}
} // namespace

bool double_click(HWND wnd) {
    POINT p;
    return centre(wnd, &p) && double_click_screen(p);
}

bool double_click_at(HWND wnd, int x, int y) {
    POINT p;
    return to_screen(wnd, x, y, &p) && double_click_screen(p);
}

// With wnd 0 both points are already screen coordinates; otherwise both are converted before the
// first event, so a window that is gone gets no half-finished drag.
bool drag(HWND wnd, POINT from, POINT to, int steps) {
    if (wnd != 0 && (!to_screen(wnd, from.x, from.y, &from) || !to_screen(wnd, to.x, to.y, &to)))
        return false;
    if (steps < 1)
        steps = 1;
    const DWORD t = single_click_time();
    mouse(Kind::MouseMove, from.x, from.y, 0, t);
    mouse(Kind::ButtonDown, from.x, from.y, 0, t);
    // Each step is worked out from the start point, so rounding does not add up and the last step
    // lands exactly on the target: x from 10 to 20 in 4 steps gives 12, 15, 17, 20.
    for (int i = 1; i <= steps; ++i)
        mouse(Kind::MouseMove, from.x + (to.x - from.x) * i / steps,
              from.y + (to.y - from.y) * i / steps, 0, t);
    mouse(Kind::ButtonUp, to.x, to.y, 0, t);
    // A drag holds a button press too, so the next single click is spaced from it as from a click.
    last_click = t;
    clicked_before = true;
    return true;
}

void close_host_window(void) {
    InputEvent e;
    e.kind = Kind::Quit;
    pix::inject_input(e);
}

void type_text(const char* text) {
    if (text == nullptr)
        return;
    for (const char* p = text; *p != '\0'; ++p) {
        int vk = 0;
        bool shift = false;
        // The Enter key makes a carriage return, so a newline in the text is sent as one.
        const auto ch = static_cast<uint8_t>(*p == '\n' ? '\r' : *p);
        if (!key_for_char(*p, &vk, &shift)) {
            key(Kind::Char, 0, ch); // a character no key of the keyboard makes
            continue;
        }
        // Shift encloses the whole keystroke: 'A' gives Shift down, A down, the character, A up,
        // Shift up.
        if (shift)
            key(Kind::KeyDown, VK_SHIFT);
        key(Kind::KeyDown, vk);
        key(Kind::Char, 0, ch);
        key(Kind::KeyUp, vk);
        if (shift)
            key(Kind::KeyUp, VK_SHIFT);
    }
}

void hold_modifiers(unsigned modifiers, bool down) {
    static constexpr struct {
        unsigned flag;
        int vk;
    } kMods[] = {{kCtrl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};
    // Let go in the opposite order.
    for (int n = 0; n < 3; ++n) {
        // Going down, n picks Ctrl, Shift, Alt; going up, 2 - n picks Alt, Shift, Ctrl, so the
        // first key held is the last let go.
        const auto& m = kMods[down ? n : 2 - n];
        if (modifiers & m.flag)
            key(down ? Kind::KeyDown : Kind::KeyUp, m.vk);
    }
}

// Unlike type_text(), this injects no Char event, only the key going down and up between its
// modifiers.
void press_key(int vk, unsigned modifiers) {
    hold_modifiers(modifiers, true);
    key(Kind::KeyDown, vk);
    key(Kind::KeyUp, vk);
    hold_modifiers(modifiers, false);
}

namespace {
// The flag of a modifier key's name, or 0.
unsigned modifier_flag(const std::string& name) {
    if (::strcasecmp(name.c_str(), "Shift") == 0)
        return kShift;
    if (::strcasecmp(name.c_str(), "Ctrl") == 0 || ::strcasecmp(name.c_str(), "Control") == 0)
        return kCtrl;
    if (::strcasecmp(name.c_str(), "Alt") == 0)
        return kAlt;
    return 0;
}
} // namespace

// Takes one name at a time off the front: "Ctrl+Shift" gives kCtrl, then adds kShift. An unknown
// or empty part, as in "Ctrl+", fails the whole text, and modifiers is written only on success.
bool parse_modifiers(const char* names, unsigned* modifiers) {
    if (names == nullptr)
        return false;
    std::string rest = names;
    unsigned mods = 0;
    for (;;) {
        const size_t plus = rest.find('+');
        const unsigned flag = modifier_flag(rest.substr(0, plus));
        if (flag == 0)
            return false;
        mods |= flag;
        if (plus == std::string::npos)
            break;
        rest = rest.substr(plus + 1);
    }
    *modifiers = mods;
    return true;
}

bool parse_key(const char* key_name, int* vk, unsigned* modifiers) {
    if (key_name == nullptr)
        return false;
    // The key comes after the last '+', the modifiers before it.
    std::string rest = key_name;
    // The search starts one before the last character, so a '+' at the very end is never taken for
    // the separator. "Ctrl+A" splits at index 4 into "Ctrl" and "A"; a single character has no
    // modifiers.
    const size_t plus = rest.size() > 1 ? rest.rfind('+', rest.size() - 2) : std::string::npos;
    unsigned mods = 0;
    if (plus != std::string::npos) {
        if (!parse_modifiers(rest.substr(0, plus).c_str(), &mods))
            return false;
        rest = rest.substr(plus + 1);
    }
    // A modifier's name can be the key itself: "Alt" alone has no '+' and is found in the table as
    // VK_MENU. Both results are written only once the whole name is understood.
    const int k = key_by_name(rest);
    if (k == 0)
        return false;
    *vk = k;
    *modifiers = mods;
    return true;
}

bool press_key_named(const char* key_name) {
    int vk = 0;
    unsigned mods = 0;
    // The name is parsed in full before anything is injected, so a bad one leaves no modifier held
    // down.
    if (!parse_key(key_name, &vk, &mods))
        return false;
    press_key(vk, mods);
    return true;
}

} // namespace pixauto
