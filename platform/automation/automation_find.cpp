// Finding windows by title, class and control id, and letting the
// application handle its messages.
#include <cstring>
#include <strings.h>

#include "automation/automation_util.h"
#include "pixplat/automation.h"
#include "pixplat/kernel.h"
#include "user/window_class.h"
#include "user/window_tree.h"

namespace pix::automation {

// "&File" gives "File" and "Save && Exit" gives "Save & Exit". A lone '&' at the very end has
// nothing to mark and is kept.
std::string without_prefixes(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i; // "&&" stands for one '&'
        out += text[i];
    }
    return out;
}

bool text_matches(std::string_view shown, std::string_view wanted) {
    return shown == wanted || without_prefixes(shown) == without_prefixes(wanted);
}

bool class_matches(HWND wnd, const char* class_name) {
    if (class_name == nullptr)
        return true;
    const Wnd* w = WindowTree::instance().find(wnd);
    return w != nullptr && w->cls != nullptr && ::strcasecmp(w->cls->name.c_str(), class_name) == 0;
}

std::vector<HWND> top_level_windows() {
    std::vector<HWND> out;
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h))
            out.push_back(h);
    return out;
}

// The roots themselves are left out, so with parent 0 the result holds no top-level window, only
// what lies below them.
std::vector<HWND> descendants(HWND parent) {
    std::vector<HWND> out;
    WindowTree& tree = WindowTree::instance();
    const std::vector<HWND> roots = parent != 0 ? std::vector<HWND>{parent} : top_level_windows();
    for (HWND root : roots) {
        Wnd* w = tree.find(root);
        if (w == nullptr)
            continue;
        for (HWND h : tree.preorder(w))
            if (h != root)
                out.push_back(h);
    }
    return out;
}

} // namespace pix::automation

namespace pixauto {

using namespace pix::automation;

// A null title or class matches every window, so with both null this is the first visible
// top-level window.
HWND find_window(const char* title, const char* class_name) {
    for (HWND h : top_level_windows())
        if ((title == nullptr || text_matches(window_text(h), title)) &&
            class_matches(h, class_name))
            return h;
    return 0;
}

HWND find_window_by_class(const char* class_name) {
    return find_window(nullptr, class_name);
}

// Top-level windows are tried first, so one of them wins over a child that shows the same text.
HWND find_shown_window(const char* title, const char* class_name) {
    if (HWND h = find_window(title, class_name))
        return h;
    for (HWND h : descendants(0))
        if (IsWindowVisible(h) && (title == nullptr || text_matches(window_text(h), title)) &&
            class_matches(h, class_name))
            return h;
    return 0;
}

HWND find_control(HWND parent, int id) {
    // The WS_CHILD test passes over a window of another kind whose GetDlgCtrlID happens to equal
    // id.
    for (HWND h : descendants(parent))
        if (GetDlgCtrlID(h) == id && (GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            return h;
    return 0;
}

HWND find_control_by_text(HWND parent, const char* text, const char* class_name) {
    if (text == nullptr)
        return 0;
    for (HWND h : descendants(parent))
        if (text_matches(window_text(h), text) && class_matches(h, class_name))
            return h;
    return 0;
}

HWND wait_for_window(const char* title, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        // The search comes before the time test, so a timeout of 0 still looks once.
        if (HWND h = find_window(title))
            return h;
        // The unsigned difference stays right when the tick count wraps past zero.
        if (GetTickCount() - start >= timeout_ms)
            return 0;
        pump_for(10);
    }
}

// True means the queue ran empty or WM_QUIT came; false means messages were still being handled
// when the time ran out. With a timeout of 0 the queue is not looked at and the result is false.
bool pump_until_idle(DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < timeout_ms) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            return true;
        if (msg.message == WM_QUIT) {
            // PeekMessage has already removed the WM_QUIT, so it is posted again for the
            // application's own loop. Going on here instead of returning would fetch it over and
            // over.
            PostQuitMessage(static_cast<int>(msg.wParam)); // left for the application
            return true;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return false;
}

void pump_for(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        // False means the inner call used up the whole of ms by itself. Otherwise the queue is
        // empty, and the short sleep lets new messages arrive before the next round.
        if (!pump_until_idle(ms))
            return;
        ::usleep(2000);
    } while (GetTickCount() - start < ms);
}

} // namespace pixauto
