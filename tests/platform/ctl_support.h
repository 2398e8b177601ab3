// What the control tests share: a plain parent window at the screen's
// corner (so that client and screen coordinates agree) whose procedure
// logs the notifications its controls send, and controls made on it.
#pragma once

#include <string>
#include <vector>

#include "pixplat/controls.h"
#include "pixplat/dialog.h"
#include "wm_support.h"

namespace ctl_test {

struct Note {
    WORD id;
    HWND ctl;
    WORD code;
};

class CtlTest : public wm::WmTest {
  protected:
    void SetUp() override {
        WmTest::SetUp();
        parent_ = top("Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        ASSERT_NE(parent_, 0);
        wm::pump();
        wm::log().clear();
    }

    HWND make(const char* cls, DWORD style, const char* text, int id, int x, int y, int w, int h) {
        const HWND c = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                                    static_cast<HANDLE>(id), 0, nullptr);
        wm::pump();
        return c;
    }

    // The WM_COMMAND notifications the parent got, in order.
    std::vector<Note> notes() const {
        std::vector<Note> out;
        for (const wm::Logged& l : wm::logged(parent_, WM_COMMAND))
            out.push_back({static_cast<WORD>(l.wp), static_cast<HWND>(LOWORD(l.lp)), HIWORD(l.lp)});
        return out;
    }
    std::vector<WORD> codes(int id) const {
        std::vector<WORD> out;
        for (const Note& n : notes())
            if (n.id == id)
                out.push_back(n.code);
        return out;
    }
    bool got(int id, WORD code) const {
        for (const Note& n : notes())
            if (n.id == id && n.code == code)
                return true;
        return false;
    }

    static void type(const std::string& s) {
        for (char ch : s)
            wm::inject(pix::InputEvent::Kind::Char, 0, 0, 0, 0, static_cast<uint8_t>(ch));
        wm::pump();
    }
    static void key(int vk) {
        wm::key_down(vk);
        wm::key_up(vk);
        wm::pump();
    }
    static void click_at(int x, int y) {
        wm::click(x, y);
        wm::pump();
    }
    static std::string text(HWND wnd) {
        char buf[256] = "";
        GetWindowText(wnd, buf, sizeof buf);
        return buf;
    }

    HWND parent_ = 0;
};

} // namespace ctl_test
