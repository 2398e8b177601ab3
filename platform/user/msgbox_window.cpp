// The message box's window and its layout.
#include "user/msgbox_window.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "pixplat/controls.h"
#include "pixplat/dialog.h"
#include "pixplat/user.h"
#include "user/dialog_create.h"
#include "user/dialog_modal.h"
#include "user/dialog_state.h"

namespace pix {

namespace {

constexpr int kMaxTextWidth = 320; // pixels: longer lines wrap
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
// Buttons in dialog units.
constexpr int kButtonCx = 40;
constexpr int kButtonCy = 14;
constexpr int kButtonGap = 6;

// What the box's procedure paints.
struct BoxView {
    std::vector<std::string> lines;
    HICON icon = 0;
    int text_x = 0, text_y = 0, line_height = 16;
    int icon_x = 0, icon_y = 0;
    const MessageBoxStyle* style = nullptr;
};

// The open boxes by dialog handle, which is how box_proc finds its data. The pointers lead to
// locals of run_message_box_window, so an entry must be erased before that call returns.
std::unordered_map<HWND, BoxView*>& views() {
    static std::unordered_map<HWND, BoxView*> v;
    return v;
}

const char* button_text(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    case IDNO:
        return "&No";
    default:
        return "";
    }
}

LPCSTR icon_name(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

void paint(HWND dlg, const BoxView& view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    if (view.icon != 0)
        DrawIcon(dc, view.icon_x, view.icon_y, view.icon);
    // Text is drawn without a background of its own, so the dialog's colour shows between the
    // letters.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    int y = view.text_y;
    for (const std::string& line : view.lines) {
        TextOut(dc, view.text_x, y, line.c_str(), static_cast<int>(line.size()));
        y += view.line_height;
    }
    EndPaint(dlg, &ps);
}

BOOL box_proc(HWND dlg, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
    // Messages that come before the view is registered, or after it is erased, are left to the
    // default handling.
    auto it = views().find(dlg);
    if (it == views().end())
        return FALSE;
    BoxView& view = *it->second;
    switch (message) {
    case WM_INITDIALOG: {
        // Centred on the screen.
        RECT r{};
        GetWindowRect(dlg, &r);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const int def = view.style->default_answer;
        // DM_SETDEFID names the button that Enter presses; WM_NEXTDLGCTL moves the focus there,
        // its TRUE saying that wParam is a window handle and not a direction.
        if (HWND b = GetDlgItem(dlg, def)) {
            SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(def), 0);
            SendMessage(dlg, WM_NEXTDLGCTL, b, TRUE);
        }
        return FALSE; // the focus is set
    }
    case WM_PAINT:
        paint(dlg, view);
        return TRUE;
    case WM_COMMAND: {
        int id = static_cast<int>(wparam);
        // Esc and the close box mean Cancel; a box with only OK takes them
        // as OK, other boxes without Cancel ignore them.
        if (id == IDCANCEL && !view.style->has_button(IDCANCEL)) {
            if (view.style->buttons.size() != 1 || view.style->buttons[0] != IDOK)
                return TRUE;
            id = IDOK;
        }
        // EndDialog gets the button's id, which becomes the modal loop's result. Ids that are no
        // button of this box are swallowed here and leave it open.
        if (view.style->has_button(id))
            EndDialog(dlg, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Presses a button as the mouse does; a control that did not answer the
// click is answered for, so that a queued answer can never leave the box
// waiting.
void press(HWND dlg, int id) {
    const HWND b = GetDlgItem(dlg, id);
    if (b != 0) {
        RECT r{};
        GetClientRect(b, &r);
        // The middle of the button in its own client coordinates, so that both events land inside
        // it.
        const LPARAM at = MAKELONG(r.right / 2, r.bottom / 2);
        SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, at);
        // The handle is checked again after each message, because handling the click may have
        // destroyed the button.
        if (IsWindow(b))
            SendMessage(b, WM_LBUTTONUP, 0, at);
        if (IsWindow(b) && GetCapture() == b)
            ReleaseCapture();
    }
    // The command is sent directly only while the dialog is still registered and not ended, so a
    // click that did its work is not answered a second time.
    const DialogState* s = DialogRegistry::instance().find(dlg);
    if (s != nullptr && !s->ended)
        SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(b, BN_CLICKED));
}

// Pixels to horizontal dialog units, four to a base width, rounded up so that the content is not
// cut off. With a base width of 8, 321 pixels give (1284 + 7) / 8 = 161 units, or 322 pixels;
// rounding down would give 320.
int to_dlu_x(int px) {
    const int cx = dialog_base_units().cx;
    return (px * 4 + cx - 1) / cx;
}

// The same for heights, with eight units to a base height: at 16, 33 pixels become 17 units, or 34
// pixels.
int to_dlu_y(int px) {
    const int cy = dialog_base_units().cy;
    return (px * 8 + cy - 1) / cy;
}

} // namespace

std::vector<std::string> wrap_text(HDC dc, const std::string& text, int max_width) {
    auto width = [dc](const std::string& s) {
        // GetTextExtent packs the width in the low word and the height in the high word.
        return static_cast<int>(LOWORD(GetTextExtent(dc, s.c_str(), static_cast<int>(s.size()))));
    };
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes text.size(), so an empty text still gives one empty line, and a text that
    // ends in a line break gives an empty last line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string para = text.substr(start, end - start);
        // Drops the carriage return of a CR LF pair, which would otherwise be measured and drawn.
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        while (width(para) > max_width) {
            // The longest head that fits, cut after a blank when there is one.
            size_t fit = 1;
            // The head starts at one character even if that alone is too wide, so each pass
            // removes something and the loop ends.
            while (fit < para.size() && width(para.substr(0, fit + 1)) <= max_width)
                ++fit;
            // The search includes the character just past the head, so a word that fits exactly
            // stays whole: for "ab cd" with fit 2, the blank at index 2 gives the line "ab" and
            // leaves "cd". A blank at index 0 is refused, as it would make an empty line.
            const size_t blank = para.rfind(' ', fit);
            const size_t cut = blank != std::string::npos && blank > 0 ? blank : fit;
            lines.push_back(para.substr(0, cut));
            size_t next = cut;
            // The blanks at the break belong to neither line.
            while (next < para.size() && para[next] == ' ')
                ++next;
            para.erase(0, next);
        }
        lines.push_back(para);
        start = end + 1;
    }
    return lines;
}

// Measures text and icon in pixels, converts the sizes to dialog units for the template, then
// creates the dialog and runs it modally. The style and view are locals that box_proc reaches
// through views(), so they have to live until the modal loop is over.
int run_message_box_window(const MessageBoxRequest& request) {
    const MessageBoxStyle style = message_box_style(request.type);
    BoxView view;
    view.style = &style;
    view.icon = icon_name(request.type) != nullptr ? LoadIcon(0, icon_name(request.type)) : 0;

    // The layout in pixels.
    int text_w = 0;
    HDC dc = GetDC(0);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    view.line_height = tm.tmHeight > 0 ? tm.tmHeight : 16;
    view.lines = wrap_text(dc, request.text, kMaxTextWidth);
    for (const std::string& l : view.lines)
        text_w =
            std::max<int>(text_w, LOWORD(GetTextExtent(dc, l.c_str(), static_cast<int>(l.size()))));
    ReleaseDC(0, dc);
    const int text_h = static_cast<int>(view.lines.size()) * view.line_height;
    const int icon_w = view.icon != 0 ? kIconSize + kIconGap : 0;
    // The body is as high as the taller of text and icon, and the text is centred in it: one
    // 16-pixel line beside the icon gives a body of 32 and text_y 12 + (32 - 16) / 2 = 20.
    const int body_h = std::max(text_h, view.icon != 0 ? kIconSize : 0);
    view.icon_x = kMargin;
    view.icon_y = kMargin;
    view.text_x = kMargin + icon_w;
    view.text_y = kMargin + (body_h - text_h) / 2;

    const int n = static_cast<int>(style.buttons.size());
    // Three buttons take 3 * 40 + 2 * 6 = 132 units.
    const int row_dlu = n * kButtonCx + (n - 1) * kButtonGap;
    const int body_w_dlu = to_dlu_x(kMargin * 2 + icon_w + text_w);
    // A short text must not make the box narrower than its button row and margins.
    const int cx = std::max(body_w_dlu, row_dlu + to_dlu_x(kMargin * 2));
    const int buttons_y = to_dlu_y(kMargin + body_h + kMargin);
    const int cy = buttons_y + kButtonCy + to_dlu_y(kMargin);

    std::vector<PixDlgItem> items;
    int x = (cx - row_dlu) / 2;
    for (int i = 0; i < n; ++i) {
        const int id = style.buttons[static_cast<size_t>(i)];
        DWORD bs = WS_TABSTOP | (id == style.default_answer ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // The first button opens the group, so the arrow keys move among the buttons.
        if (i == 0)
            bs |= WS_GROUP;
        items.push_back(PixDlgItem{"BUTTON", button_text(id), static_cast<WORD>(id), bs,
                                   static_cast<int16_t>(x), static_cast<int16_t>(buttons_y),
                                   kButtonCx, kButtonCy});
        x += kButtonCx + kButtonGap;
    }
    PixDlgTemplate tmpl{};
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN |
                 ((request.type & MB_SYSTEMMODAL) != 0 ? DS_SYSMODAL : 0);
    // Sizes are capped at the largest 16-bit value, since a larger one would turn negative in the
    // cast.
    tmpl.cx = static_cast<int16_t>(std::min(cx, 0x7FFF));
    tmpl.cy = static_cast<int16_t>(std::min(cy, 0x7FFF));
    tmpl.caption = request.caption.c_str();
    // Taken once the vector is full, because a later push_back could move the items.
    tmpl.items = items.data();
    tmpl.item_count = static_cast<UINT>(items.size());

    DialogCreation how;
    how.owner = request.owner;
    how.proc = box_proc;
    how.modal = true;
    how.class_name = message_box_class_name();
    HWND made = 0;
    // The view has to be registered before WM_INITDIALOG, which box_proc ignores for an unknown
    // handle. The handle is also kept in made, so that a failed creation can be undone.
    how.before_init = [&](HWND dlg) {
        made = dlg;
        views()[dlg] = &view;
        if (request.press_when_idle) {
            const int id = *request.press_when_idle;
            if (DialogState* s = DialogRegistry::instance().find(dlg))
                s->on_first_idle = [id](HWND d) { press(d, id); };
        }
    };
    const HWND dlg = create_dialog(tmpl, how);
    if (dlg == 0) {
        // Creation can fail after before_init has run; the entry would then point to a dead local.
        if (made != 0)
            views().erase(made);
        return 0;
    }
    // Both flags lead to the same modal loop argument; MB_SYSTEMMODAL alone also adds DS_SYSMODAL
    // to the template.
    const bool system_modal = (request.type & (MB_SYSTEMMODAL | MB_TASKMODAL)) != 0;
    const int answer = run_modal_dialog(dlg, request.owner, system_modal);
    views().erase(dlg);
    return answer;
}

} // namespace pix
