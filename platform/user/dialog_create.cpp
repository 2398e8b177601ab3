// CreateDialog and the making of dialog windows from templates.
#include "user/dialog_create.h"

#include <algorithm>

#include "pixplat/kernel.h"
#include "user/dialog_state.h"
#include "user/screen.h"

namespace pix {

namespace {

// Builds a dialog from a template in a fixed order: a hidden frame window, its registry entry, its
// final place, its items, then WM_INITDIALOG and the first focus. CreateDialog and
// CreateDialogParam look the template up and pass it to create_dialog as a modeless dialog. Window
// creation and messages can run code that destroys the dialog, so create_dialog tests the window
// and looks its state up again between steps. It returns 0 if the dialog did not survive.
constexpr const char* kDialogClass = "PixDialog";
constexpr const char* kMessageBoxClass = "PixMessageBox";

// The longest item list a template may have (a template's count is data
// written by hand: it is not trusted to size a loop unchecked).
constexpr UINT kMaxItems = 256;

LRESULT dialog_window_proc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefDlgProc(dlg, message, wparam, lparam);
}

// Walks the direct children in window order and skips hidden and disabled ones. Returns 0 when
// none qualifies.
HWND first_tab_stop(HWND dlg) {
    for (HWND c = GetWindow(dlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG style = GetWindowLong(c, GWL_STYLE);
        if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0)
            return c;
    }
    return 0;
}

// Moves a window of this size at (x, y) as little as it takes to lie on
// the screen; one larger than the screen keeps its top-left corner (its
// caption) on it.
void onto_screen(int& x, int& y, int width, int height) {
    // On a screen 640 wide, a window of width 200 at x 500 moves to 440. One of width 800 would
    // get -160, which the outer max raises to 0.
    x = std::max(0, std::min(x, screen::width() - width));
    y = std::max(0, std::min(y, screen::height() - height));
}

// Puts the dialog's client area at the template's place and size, moved
// onto the screen when it would not fit there.
void place_dialog(HWND dlg, const PixDlgTemplate& tmpl, HWND owner) {
    int x = dlu_x(tmpl.x);
    int y = dlu_y(tmpl.y);
    // Without DS_ABSALIGN the position counts from the top-left corner of the owner's client area;
    // without an owner it is a screen position.
    if ((tmpl.style & DS_ABSALIGN) == 0 && owner != 0) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }
    RECT window{}, client{};
    GetWindowRect(dlg, &window);
    GetClientRect(dlg, &client);
    // The template gives the client size, so the frame's share is measured on the window as
    // created. If that is 400 wide with a client width of 394, the frame takes 6, and a client
    // width of 200 needs a window of 206. The client rectangle starts at 0, so its right edge is
    // its width.
    const int frame_w = (window.right - window.left) - client.right;
    const int frame_h = (window.bottom - window.top) - client.bottom;
    const int width = dlu_x(tmpl.cx) + frame_w;
    const int height = dlu_y(tmpl.cy) + frame_h;
    onto_screen(x, y, width, height);
    SetWindowPos(dlg, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// Stops at the first item that cannot be made and leaves those already made to the caller, which
// destroys the dialog and its children with it.
bool make_items(HWND dlg, const PixDlgTemplate& tmpl, HINSTANCE instance) {
    for (UINT i = 0; i < tmpl.item_count; ++i) {
        const PixDlgItem& item = tmpl.items[i];
        if (item.class_name == nullptr)
            return false;
        const HWND ctl = CreateWindow(item.class_name, item.text != nullptr ? item.text : "",
                                      item.style | WS_CHILD | WS_VISIBLE, dlu_x(item.x),
                                      dlu_y(item.y), dlu_x(item.cx), dlu_y(item.cy), dlg,
                                      static_cast<HANDLE>(item.id), instance, nullptr);
        // Creating a control sends messages, and a handler may have destroyed the dialog
        // meanwhile.
        if (ctl == 0 || !IsWindow(dlg))
            return false;
    }
    return true;
}

// The first push button that says it is the default one.
WORD initial_default(HWND dlg) {
    // Asks each child for its dialog code, so the buttons must exist already. Returns 0 when none
    // claims to be the default.
    for (HWND c = GetWindow(dlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
        if ((dialog_code(c) & DLGC_DEFPUSHBUTTON) != 0)
            return static_cast<WORD>(GetDlgCtrlID(c));
    return 0;
}

} // namespace

bool register_dialog_class(const char* name) {
    WNDCLASS wc{};
    wc.lpfnWndProc = dialog_window_proc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != FALSE;
}

const char* dialog_class_name() {
    // A static's initialiser runs once, on the first call, so the class is registered a single
    // time.
    [[maybe_unused]] static const bool registered = register_dialog_class(kDialogClass);
    return kDialogClass;
}

const char* message_box_class_name() {
    [[maybe_unused]] static const bool registered = register_dialog_class(kMessageBoxClass);
    return kMessageBoxClass;
}

const PixDlgTemplate* find_dialog_template(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    const PixResource* res = PixFindResource(instance, "DIALOG", name);
    // The size must cover at least the fixed template header before any of its fields is read.
    if (res == nullptr || res->data == nullptr || res->size < sizeof(PixDlgTemplate))
        return nullptr;
    const auto* tmpl = static_cast<const PixDlgTemplate*>(res->data);
    if (tmpl->item_count > kMaxItems || (tmpl->item_count > 0 && tmpl->items == nullptr))
        return nullptr;
    return tmpl;
}

HWND create_dialog(const PixDlgTemplate& tmpl, const DialogCreation& how) {
    // Checked here as well because a caller may pass a template that did not come from
    // find_dialog_template.
    if (tmpl.item_count > kMaxItems || (tmpl.item_count > 0 && tmpl.items == nullptr))
        return 0;
    // The frame: a caption when asked, else the dialog frame of a modal
    // dialog or a plain border.
    DWORD style = tmpl.style & 0xFFFF0000UL & ~(WS_VISIBLE | WS_CHILD);
    // The low word, which holds the DS_ flags, was masked off above and is read from tmpl.style
    // instead. WS_VISIBLE was cleared so that the dialog stays hidden while it is being built.
    style |= WS_POPUP;
    if ((style & WS_CAPTION) == 0)
        style |= (tmpl.style & DS_MODALFRAME) != 0 ? WS_DLGFRAME : WS_BORDER;
    if ((tmpl.style & DS_MODALFRAME) != 0)
        style |= WS_DLGFRAME;

    // The 400 by 300 size is provisional: place_dialog needs a real window to measure the frame
    // on, and then sets the final size.
    const HWND dlg = CreateWindow(how.class_name != nullptr ? how.class_name : dialog_class_name(),
                                  tmpl.caption != nullptr ? tmpl.caption : "", style, 0, 0, 400,
                                  300, how.owner, 0, how.instance, nullptr);
    if (dlg == 0)
        return 0;
    // Added only once the window exists, so messages sent during CreateWindow come before the
    // procedure is recorded.
    DialogState& state = DialogRegistry::instance().add(dlg);
    state.proc = how.proc;
    state.modal = how.modal;
    state.template_style = tmpl.style;
    if (how.before_init)
        how.before_init(dlg);

    place_dialog(dlg, tmpl, how.owner);
    if (!make_items(dlg, tmpl, how.instance)) {
        // The dialog may be the very thing that vanished while its items were made.
        if (IsWindow(dlg))
            DestroyWindow(dlg);
        return 0;
    }
    // Set before WM_INITDIALOG, so the procedure already finds the default button in place.
    if (DialogState* s = DialogRegistry::instance().find(dlg))
        s->def_id = initial_default(dlg);

    const HWND first = first_tab_stop(dlg);
    // A nonzero answer asks for the focus to go to first; zero means the procedure has chosen the
    // focus itself.
    const LRESULT set_focus = SendMessage(dlg, WM_INITDIALOG, first, how.init_param);
    if (!IsWindow(dlg))
        return 0;
    DialogState* s = DialogRegistry::instance().find(dlg);
    if (s == nullptr)
        return 0;
    // The procedure may have destroyed the first control or ended the dialog, and then it must not
    // be recorded for the focus.
    if (set_focus != 0 && first != 0 && IsWindow(first) && !s->ended) {
        s->saved_focus = first;
    } else if (HWND f = dialog_item_of(dlg, GetFocus()); f != 0) {
        // Otherwise, if the focus is already on one of the dialog's items, that item is
        // remembered.
        s->saved_focus = f;
    }
    if (!how.modal && (tmpl.style & WS_VISIBLE) != 0 && !s->ended)
        ShowWindow(dlg, SW_SHOWNORMAL);
    // Showing the window sends messages that may destroy it, so IsWindow is tested first, before s
    // is used again.
    if (IsWindow(dlg) && !how.modal && set_focus != 0 && !s->ended && IsWindowVisible(dlg))
        dialog_focus_item(dlg, s->saved_focus);
    return IsWindow(dlg) ? dlg : 0;
}

} // namespace pix

HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc,
                       LPARAM init_param) {
    const PixDlgTemplate* tmpl = pix::find_dialog_template(instance, template_name);
    if (tmpl == nullptr)
        return 0;
    // The fields not set keep their defaults: modeless, the ordinary dialog class and no
    // before_init call.
    pix::DialogCreation how;
    how.instance = instance;
    how.owner = owner;
    how.proc = proc;
    how.init_param = init_param;
    return pix::create_dialog(*tmpl, how);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, template_name, owner, proc, 0);
}
