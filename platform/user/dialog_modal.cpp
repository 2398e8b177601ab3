// DialogBox, EndDialog and the nestable modal loop.
#include "user/dialog_modal.h"

#include <vector>

#include "user/dialog_state.h"
#include "user/window_tree.h"

namespace pix {

namespace {

// The windows a modal dialog disabled, enabled again when it ends.
class Disabled {
  public:
    Disabled(HWND dlg, HWND owner, bool system_modal) {
        if (system_modal) {
            for (HWND h : WindowTree::instance().top_levels())
                if (h != dlg)
                    disable(h);
        } else if (const Wnd* top = top_level_of(WindowTree::instance().find(owner))) {
            disable(top->handle);
        }
    }
    ~Disabled() {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (IsWindow(*it))
                EnableWindow(*it, TRUE);
    }
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;

  private:
    void disable(HWND h) {
        if (IsWindowEnabled(h)) {
            EnableWindow(h, FALSE);
            windows_.push_back(h);
        }
    }
    std::vector<HWND> windows_;
};

bool has_ended(HWND dlg) {
    const DialogState* s = DialogRegistry::instance().find(dlg);
    return s == nullptr || s->ended;
}

// Nothing waits for the dialog: tell the owner, and run the dialog's
// first-idle action once.
void on_idle(HWND dlg, HWND owner) {
    DialogState* s = DialogRegistry::instance().find(dlg);
    if (s == nullptr)
        return;
    if ((s->template_style & DS_NOIDLEMSG) == 0 && owner != 0 && IsWindow(owner))
        SendMessage(owner, WM_ENTERIDLE, 0, static_cast<LPARAM>(dlg));
    s = DialogRegistry::instance().find(dlg);
    if (s != nullptr && s->on_first_idle) {
        auto action = std::move(s->on_first_idle);
        s->on_first_idle = nullptr;
        action(dlg);
    }
}

} // namespace

int run_modal_dialog(HWND dlg, HWND owner, bool system_modal) {
    // The activation goes back to the window that was active when the
    // dialog began (a modeless dialog whose button started it keeps its
    // active caption), else to the owner.
    const Wnd* owner_top = top_level_of(WindowTree::instance().find(owner));
    const HWND owner_handle = owner_top != nullptr ? owner_top->handle : 0;
    const HWND active_before = GetActiveWindow();
    int result = 0;
    {
        Disabled disabled(dlg, owner, system_modal);
        if (!has_ended(dlg)) {
            if ((GetWindowLong(dlg, GWL_STYLE) & WS_VISIBLE) == 0)
                ShowWindow(dlg, SW_SHOWNORMAL);
            if (DialogState* s = DialogRegistry::instance().find(dlg); s != nullptr)
                if (HWND f = s->saved_focus; f != 0 && IsWindow(f) && GetFocus() != f)
                    dialog_focus_item(dlg, f);
        }
        MSG msg{};
        while (!has_ended(dlg) && IsWindow(dlg)) {
            if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                on_idle(dlg, owner_handle);
                if (has_ended(dlg) || !IsWindow(dlg))
                    break;
                GetMessage(&msg, 0, 0, 0);
            }
            if (msg.message == WM_QUIT) {
                // The application is quitting: the dialog ends and the
                // loop outside sees the request.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!IsDialogMessage(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        if (const DialogState* s = DialogRegistry::instance().find(dlg))
            result = s->result;
        // The owner is enabled before the dialog leaves the screen, so
        // that the activation goes back to it.
    }
    if (IsWindow(dlg))
        ShowWindow(dlg, SW_HIDE);
    const auto can_take = [dlg](HWND h) {
        return h != 0 && h != dlg && IsWindow(h) && IsWindowVisible(h) && IsWindowEnabled(h);
    };
    if (const HWND back = can_take(active_before) ? active_before : owner_handle; can_take(back))
        SetActiveWindow(back);
    if (IsWindow(dlg))
        DestroyWindow(dlg);
    return result;
}

} // namespace pix

int DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc,
                   LPARAM init_param) {
    const PixDlgTemplate* tmpl = pix::find_dialog_template(instance, template_name);
    if (tmpl == nullptr)
        return -1;
    pix::DialogCreation how;
    how.instance = instance;
    how.owner = owner;
    how.proc = proc;
    how.init_param = init_param;
    how.modal = true;
    const HWND dlg = pix::create_dialog(*tmpl, how);
    if (dlg == 0)
        return -1;
    return pix::run_modal_dialog(dlg, owner, (tmpl->style & DS_SYSMODAL) != 0);
}

int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, template_name, owner, proc, 0);
}

void EndDialog(HWND dlg, int result) {
    pix::DialogState* s = pix::DialogRegistry::instance().find(dlg);
    if (s == nullptr)
        return;
    s->ended = true;
    s->result = result;
    // A modeless dialog has no loop to end: it leaves the screen and the
    // caller destroys it.
    if (!s->modal)
        ShowWindow(dlg, SW_HIDE);
}
