// Reading what the application shows: window and control texts, check
// marks, list boxes, pixels and screenshots.
#include "display/adapter.h"
#include "pixplat/automation.h"
#include "pixplat/controls.h"
#include "pixplat/testing.h"

namespace pixauto {

std::string window_text(HWND wnd) {
    if (!IsWindow(wnd))
        return {};
    const int length = GetWindowTextLength(wnd);
    if (length <= 0)
        return {};
    // One byte more than the length, for the zero that GetWindowText writes. The resize below cuts
    // the text to what was really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowText(wnd, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// Gives -1 for a window that does not exist, otherwise the control's own answer to BM_GETCHECK.
int check_state(HWND wnd) {
    if (!IsWindow(wnd))
        return -1;
    return static_cast<int>(SendMessage(wnd, BM_GETCHECK, 0, 0));
}

std::vector<std::string> list_items(HWND list) {
    std::vector<std::string> items;
    if (!IsWindow(list))
        return items;
    // An error answer is negative, so the loop does not run and the list stays empty.
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, i, 0));
        if (length < 0)
            break;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        const auto got = static_cast<int>(
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())));
        // A result outside 1 to length gives an empty text, but the entry is still added, so the
        // positions in items keep matching those in the list box.
        text.resize(got > 0 && got <= length ? static_cast<size_t>(got) : 0);
        items.push_back(std::move(text));
    }
    return items;
}

int list_selection(HWND list) {
    if (!IsWindow(list))
        return -1;
    const auto sel = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    // A list box without a selection answers LB_ERR; every negative answer becomes -1.
    return sel < 0 ? -1 : sel;
}

int64_t pixel(int x, int y) {
    pix::Frame frame;
    pix::adapter().snapshot(frame);
    // The bounds come from the snapshot itself, so it is taken first. Valid points run from 0 to
    // width - 1 and height - 1.
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return -1;
    return frame.rgb_at(x, y);
}

bool screenshot(const char* png_path) {
    return PixTest_Screenshot(png_path);
}

} // namespace pixauto
