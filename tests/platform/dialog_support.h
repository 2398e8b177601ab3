// What the dialog tests share: a test module with dialog templates, a
// dialog procedure that logs and lets a test handle messages, and the
// application's own loop for modeless dialogs.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "pixplat/controls.h"
#include "pixplat/dialog.h"
#include "wm_support.h"

namespace dlgtest {

struct DlgLogged {
    HWND dlg;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

inline std::vector<DlgLogged>& dlog() {
    static std::vector<DlgLogged> l;
    return l;
}

using DlgHandler = std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)>;
inline DlgHandler& dlg_handler() {
    static DlgHandler h;
    return h;
}

inline BOOL test_dlg_proc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    dlog().push_back({d, m, wp, lp});
    if (dlg_handler())
        if (auto r = dlg_handler()(d, m, wp, lp))
            return *r;
    return m == WM_INITDIALOG ? TRUE : FALSE;
}

// The WM_COMMAND ids and notification codes the dialog was sent.
struct Command {
    WPARAM id;
    WORD code;
    bool operator==(const Command&) const = default;
};
inline std::vector<Command> commands(HWND dlg) {
    std::vector<Command> out;
    for (const DlgLogged& l : dlog())
        if (l.dlg == dlg && l.msg == WM_COMMAND)
            out.push_back({l.wp, HIWORD(l.lp)});
    return out;
}

// The application's loop, until nothing waits.
inline void app_loop(HWND modeless) {
    MSG m;
    for (int guard = 0; guard < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++guard) {
        if (m.message == WM_QUIT)
            break;
        if (modeless == 0 || !IsDialogMessage(modeless, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

inline void press(int vk) {
    wm::key_down(vk);
    wm::key_up(vk);
}

// Screen rectangle of a window.
inline RECT screen_rect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

// The centre of a window on the screen.
inline POINT centre(HWND w) {
    const RECT r = screen_rect(w);
    return POINT{static_cast<int16_t>((r.left + r.right) / 2),
                 static_cast<int16_t>((r.top + r.bottom) / 2)};
}

} // namespace dlgtest
