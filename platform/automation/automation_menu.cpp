// Picking menu items and answering message boxes as a user does.
#include <cctype>
#include <strings.h>

#include "automation/automation_util.h"
#include "automation/menu_places.h"
#include "automation/msgbox_answers.h"
#include "pixplat/automation.h"
#include "pixplat/menu.h"
#include "pixplat/user.h"
#include "user/menu_hooks.h"

namespace pix {

namespace {
MenuPlaces& places() {
    // Made on first use, so it is ready even for a call from another file's static initialiser.
    static MenuPlaces p;
    return p;
}
} // namespace

void set_menu_places(const MenuPlaces& p) {
    places() = p;
}

const MenuPlaces& menu_places() {
    return places();
}

} // namespace pix

namespace {

using pix::automation::text_matches;

std::string item_text(HMENU menu, int pos) {
    char buf[256] = {};
    // The buffer takes 255 characters and the closing zero; a longer text comes back cut and is
    // compared that way.
    const int n = GetMenuString(menu, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Gives the first position whose whole text matches, or -1. A shortcut shown after a tab belongs
// to the text, so "Open\tCtrl+O" is not found as "Open".
int find_item(HMENU menu, const std::string& wanted) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (text_matches(item_text(menu, i), wanted))
            return i;
    return -1;
}

// The item at the path: the bar's position, the drop-down's position (-1
// for a bar item), and the menu holding the last one.
struct MenuItemPlace {
    int bar = -1;
    int item = -1;
    HMENU menu = 0;
    // Equals item for a path of two and bar for a path of one, and counts within menu.
    int pos = -1;
};

// Follows a path of one or two texts. With "File" first on the bar and "Save" third in its
// drop-down, the path of both gives bar 0, item 2, and menu and pos for the drop-down. "File"
// alone gives item -1, and menu and pos for the bar.
bool locate(HWND wnd, const std::vector<std::string>& path, MenuItemPlace* out) {
    HMENU bar = pix::window_menu(wnd);
    if (bar == 0 || path.empty() || path.size() > 2)
        return false;
    out->bar = find_item(bar, path[0]);
    if (out->bar < 0)
        return false;
    out->menu = bar;
    out->pos = out->bar;
    if (path.size() == 2) {
        // A bar item that is a plain command has no drop-down, so a second text cannot be found
        // under it.
        HMENU popup = GetSubMenu(bar, out->bar);
        if (popup == 0)
            return false;
        out->item = find_item(popup, path[1]);
        if (out->item < 0)
            return false;
        out->menu = popup;
        out->pos = out->item;
    }
    return true;
}

// The letter after the item's '&' prefix, or 0.
int mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // "&&" shows a '&' and marks no letter, so both characters are passed over: "A&&B &C"
        // gives 'C'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // The capital is also the virtual-key code of a letter, so the result can go straight to
        // press_key.
        return std::toupper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

bool click_rect(HWND wnd, int bar, int item) {
    const auto& places = pix::menu_places();
    RECT r;
    // Without a place from the menu module nothing has been clicked on return, and pick_menu can
    // turn to the keyboard.
    if (places.item_rect == nullptr || !places.item_rect(wnd, bar, item, &r))
        return false;
    pixauto::click_screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return true;
}

void pick_by_keys(const MenuItemPlace& place, HMENU bar) {
    // A bar item with a letter opens by Alt and that letter. Without one, F10 enters the bar at
    // its first item: for position 2 the keys are F10, Right, Right, Down.
    const int top_letter = mnemonic(item_text(bar, place.bar));
    if (top_letter != 0) {
        pixauto::press_key(top_letter, pixauto::kAlt);
    } else {
        pixauto::press_key(VK_F10);
        for (int i = 0; i < place.bar; ++i)
            pixauto::press_key(VK_RIGHT);
        pixauto::press_key(VK_DOWN);
    }
    // A path of one text ends here, with no item picked from the drop-down.
    if (place.item < 0)
        return;
    const std::string text = item_text(place.menu, place.item);
    if (const int letter = mnemonic(text); letter != 0) {
        pixauto::press_key(letter);
        return;
    }
    // Arrows move over the items, separators left out.
    for (int i = 0; i < place.item; ++i)
        if ((GetMenuState(place.menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) == 0)
            pixauto::press_key(VK_DOWN);
    // The moves count from the first item: with a separator at 1, item 3 takes two Downs, for
    // positions 0 and 2, and then Return.
    pixauto::press_key(VK_RETURN);
}

struct Answer {
    const char* name;
    int code;
};
// Read both ways: from a name to its code, and in answer_message_box from the code back to the
// button's text.
constexpr Answer kAnswers[] = {
    {"OK", IDOK},         {"Cancel", IDCANCEL}, {"Abort", IDABORT}, {"Retry", IDRETRY},
    {"Ignore", IDIGNORE}, {"Yes", IDYES},       {"No", IDNO},
};

} // namespace

namespace pixauto {

bool pick_menu(HWND wnd, const std::vector<std::string>& path) {
    MenuItemPlace place;
    if (!locate(wnd, path, &place))
        return false;
    // The first click opens the drop-down and the second picks the item. item_rect tells where the
    // item will be once the drop-down is open, so the second click can be queued at once.
    if (click_rect(wnd, place.bar, -1)) {
        if (place.item < 0 || click_rect(wnd, place.bar, place.item))
            return true;
        press_key(VK_ESCAPE); // the drop-down's place is unknown: close it again
        // The first Escape closes the drop-down and the second leaves the menu bar, so
        // pick_by_keys starts outside the menu.
        press_key(VK_ESCAPE);
    }
    pick_by_keys(place, pix::window_menu(wnd));
    return true;
}

int menu_item_state(HWND wnd, const std::vector<std::string>& path) {
    MenuItemPlace place;
    // The result -1 stands for a path that was not found; otherwise it holds the MF_ flags.
    if (!locate(wnd, path, &place))
        return -1;
    return static_cast<int>(GetMenuState(place.menu, static_cast<UINT>(place.pos), MF_BYPOSITION));
}

int message_box_answer_code(const char* button) {
    if (button == nullptr)
        return 0;
    for (const Answer& a : kAnswers)
        if (::strcasecmp(a.name, button) == 0)
            return a.code;
    // No button has the code 0, so 0 can stand for an unknown name.
    return 0;
}

// Returns false for an unknown button name. True means that the answer was sent to a box or queued
// for the next one.
bool answer_message_box(const char* button) {
    if (button == nullptr)
        return false;
    const bool enter = ::strcasecmp(button, "Enter") == 0;
    const bool esc = ::strcasecmp(button, "Esc") == 0 || ::strcasecmp(button, "Escape") == 0;
    const int code = message_box_answer_code(button);
    if (!enter && !esc && code == 0)
        return false;
    // The box on the screen is the topmost window with such a button.
    for (HWND top : pix::automation::top_level_windows()) {
        if (enter || esc) {
            // Enter and Esc name no button, so a box is known by its ids. These four cover the
            // usual sets: Abort, Retry, Ignore has IDRETRY, and Yes, No has IDYES.
            if (find_control(top, IDOK) == 0 && find_control(top, IDCANCEL) == 0 &&
                find_control(top, IDYES) == 0 && find_control(top, IDRETRY) == 0)
                continue;
            press_key(enter ? VK_RETURN : VK_ESCAPE);
            return true;
        }
        // code is not 0 here and came from this table, so a is found. The table's name is used,
        // and text_matches lets "Yes" find a button labelled "&Yes".
        const Answer* a = nullptr;
        for (const Answer& x : kAnswers)
            if (x.code == code)
                a = &x;
        if (HWND b = find_control_by_text(top, a->name, "BUTTON")) {
            click(b);
            return true;
        }
    }
    // No box on the screen: the next box takes the answer.
    if (code != 0)
        pix::MessageBoxAnswers::instance().push(code);
    else // Enter takes the default button; Esc cancels where the box can
        pix::MessageBoxAnswers::instance().push(enter ? 0 : IDCANCEL);
    return true;
}

} // namespace pixauto
