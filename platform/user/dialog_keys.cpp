// The dialog keyboard: IsDialogMessage and the tab and group order.
#include <cctype>
#include <string>
#include <vector>

#include "pixplat/controls.h"
#include "pixplat/dialog.h"
#include "pixplat/user.h"
#include "user/dialog_state.h"

namespace pix {

namespace {

std::vector<HWND> items(HWND dlg) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

LONG style_of(HWND w) {
    return GetWindowLong(w, GWL_STYLE);
}

bool usable(HWND w) {
    const LONG s = style_of(w);
    return (s & WS_VISIBLE) != 0 && (s & WS_DISABLED) == 0;
}

// The position of ctl in the list, or -1.
int index_of(const std::vector<HWND>& list, HWND ctl) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == ctl)
            return static_cast<int>(i);
    return -1;
}

// The character after the single '&' of a control's text, 0 when none.
char mnemonic_of(HWND ctl) {
    char buf[256];
    const int n = GetWindowText(ctl, buf, sizeof buf);
    for (int i = 0; i + 1 < n; ++i) {
        if (buf[i] != '&')
            continue;
        if (buf[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(buf[i + 1])));
    }
    return 0;
}

void send_command(HWND dlg, int id, HWND ctl) {
    SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(ctl, BN_CLICKED));
}

// Presses a button the way the mouse does, so that it does what a click
// does (checks itself, notifies the dialog).
void click_button(HWND button) {
    RECT r{};
    GetClientRect(button, &r);
    const LPARAM at = MAKELONG(r.right / 2, r.bottom / 2);
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(button))
        SendMessage(button, WM_LBUTTONUP, 0, at);
    if (IsWindow(button) && GetCapture() == button)
        ReleaseCapture();
}

bool is_button_code(UINT code) {
    return (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) !=
           0;
}

// Enter: the focused push button, else the default push button, else IDOK.
void press_default(HWND dlg, HWND focus_item) {
    if (focus_item != 0 &&
        (dialog_code(focus_item) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        if (usable(focus_item))
            send_command(dlg, GetDlgCtrlID(focus_item), focus_item);
        return;
    }
    const LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    const int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    const HWND button = GetDlgItem(dlg, id);
    if (button != 0 && !usable(button))
        return;
    send_command(dlg, id, button);
}

// Alt+letter, or a letter while a button has the focus: the item with
// that mnemonic, searched from the one after the focus.
bool mnemonic(HWND dlg, HWND focus_item, char ch) {
    const char want = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (want == 0)
        return false;
    const std::vector<HWND> list = items(dlg);
    const int start = index_of(list, focus_item);
    const int n = static_cast<int>(list.size());
    for (int k = 1; k <= n; ++k) {
        const HWND c = list[static_cast<size_t>((start + k + n) % n)];
        if (!usable(c) || mnemonic_of(c) != want)
            continue;
        const UINT code = dialog_code(c);
        if ((code & DLGC_STATIC) != 0) {
            // A label: the field it names is the next tab stop after it.
            if (HWND next = GetNextDlgTabItem(dlg, c, FALSE); next != 0)
                dialog_focus_item(dlg, next);
            return true;
        }
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
            send_command(dlg, GetDlgCtrlID(c), c);
            return true;
        }
        dialog_focus_item(dlg, c);
        if (is_button_code(code) && IsWindow(c))
            click_button(c);
        return true;
    }
    return false;
}

// An arrow key within a group; an automatic radio button that gets the
// focus is checked as a click would.
void arrow(HWND dlg, HWND focus_item, bool previous) {
    const HWND next = GetNextDlgGroupItem(dlg, focus_item, previous);
    if (next == 0 || next == focus_item)
        return;
    dialog_focus_item(dlg, next);
    if ((dialog_code(next) & DLGC_RADIOBUTTON) != 0 &&
        (style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && IsWindow(next))
        click_button(next);
}

} // namespace

} // namespace pix

using pix::dialog_code;
using pix::dialog_item_of;

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
    const std::vector<HWND> list = pix::items(dlg);
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return 0;
    int start = pix::index_of(list, ctl);
    if (start < 0)
        start = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        const int i = previous ? (start - k + 2 * n) % n : (start + k) % n;
        const HWND c = list[static_cast<size_t>(i)];
        if ((pix::style_of(c) & WS_TABSTOP) != 0 && pix::usable(c))
            return c;
    }
    return 0;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
    const std::vector<HWND> list = pix::items(dlg);
    const int at = pix::index_of(list, ctl);
    if (at < 0)
        return 0;
    // The group: from the item with WS_GROUP at or before ctl to the item
    // before the next one with WS_GROUP.
    int first = at;
    while (first > 0 && (pix::style_of(list[static_cast<size_t>(first)]) & WS_GROUP) == 0)
        --first;
    int last = at;
    while (last + 1 < static_cast<int>(list.size()) &&
           (pix::style_of(list[static_cast<size_t>(last + 1)]) & WS_GROUP) == 0)
        ++last;
    const int n = last - first + 1;
    for (int k = 1; k < n; ++k) {
        const int off = previous ? (at - first - k + 2 * n) % n : (at - first + k) % n;
        const HWND c = list[static_cast<size_t>(first + off)];
        if (pix::usable(c))
            return c;
    }
    return ctl;
}

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
    if (msg == nullptr || pix::DialogRegistry::instance().find(dlg) == nullptr)
        return FALSE;
    if (msg->hwnd != dlg && dialog_item_of(dlg, msg->hwnd) == 0)
        return FALSE;
    // The mouse may have moved the focus to another button since the last
    // message.
    pix::dialog_track_default(dlg);

    const HWND focus_item = dialog_item_of(dlg, GetFocus());
    const UINT code = dialog_code(msg->hwnd, msg);
    bool handled = false;
    switch (msg->message) {
    case WM_KEYDOWN:
        if ((code & DLGC_WANTALLKEYS) != 0)
            break;
        switch (msg->wParam) {
        case VK_TAB:
            if ((code & DLGC_WANTTAB) == 0) {
                const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                if (HWND next = GetNextDlgTabItem(dlg, focus_item, back ? TRUE : FALSE))
                    pix::dialog_focus_item(dlg, next);
                handled = true;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) == 0 && focus_item != 0) {
                pix::arrow(dlg, focus_item, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                handled = true;
            }
            break;
        case VK_RETURN:
            pix::press_default(dlg, focus_item);
            handled = true;
            break;
        case VK_ESCAPE:
            pix::send_command(dlg, IDCANCEL, GetDlgItem(dlg, IDCANCEL));
            handled = true;
            break;
        default:
            break;
        }
        break;
    case WM_CHAR:
        if ((code & (DLGC_WANTALLKEYS | DLGC_WANTCHARS)) != 0)
            break;
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) {
            handled = (code & DLGC_WANTTAB) == 0 || msg->wParam != '\t';
            break;
        }
        if (pix::is_button_code(code))
            handled = pix::mnemonic(dlg, focus_item, static_cast<char>(msg->wParam));
        break;
    case WM_SYSCHAR:
        handled = pix::mnemonic(dlg, focus_item, static_cast<char>(msg->wParam));
        break;
    default:
        break;
    }
    if (handled)
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
