// What the window manager's tests share: a window class whose procedure
// logs every message (and lets a test handle some itself), a loop that
// handles everything waiting, and input injected through the queue that
// the display backend feeds.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/user/inject.h"
#include "pixplat/api.h"
#include "pixplat/testing.h"

namespace wm {

struct Logged {
    HWND wnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// A test's own handling of a message: return a value to answer it, or
// nothing to leave it to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline std::vector<Logged>& log() {
    static std::vector<Logged> l;
    return l;
}

inline Handler& handler() {
    static Handler h;
    return h;
}

inline LRESULT log_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    log().push_back({w, m, wp, lp});
    if (handler())
        if (auto r = handler()(w, m, wp, lp))
            return *r;
    return DefWindowProc(w, m, wp, lp);
}

constexpr const char* kClass = "WmTest";
constexpr const char* kDblClass = "WmTestDbl";

// Messages of one window, or of all, in the order they came, limited to
// those listed (all when the list is empty).
inline std::vector<UINT> messages(HWND wnd = 0, std::vector<UINT> only = {}) {
    std::vector<UINT> out;
    for (const Logged& l : log()) {
        if (wnd != 0 && l.wnd != wnd)
            continue;
        if (!only.empty() && std::find(only.begin(), only.end(), l.msg) == only.end())
            continue;
        out.push_back(l.msg);
    }
    return out;
}

inline std::vector<Logged> logged(HWND wnd, UINT msg) {
    std::vector<Logged> out;
    for (const Logged& l : log())
        if (l.wnd == wnd && l.msg == msg)
            out.push_back(l);
    return out;
}

// Handles every message waiting, paints included.
inline void pump() {
    MSG m;
    for (int guard = 0; guard < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++guard) {
        if (m.message == WM_QUIT)
            break;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

inline void inject(pix::InputEvent::Kind kind, int x = 0, int y = 0, int button = 0, int vk = 0,
                   uint8_t ch = 0) {
    pix::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.vk = vk;
    e.ch = ch;
    pix::inject_input(e);
}

inline void move(int x, int y) {
    inject(pix::InputEvent::Kind::MouseMove, x, y);
}
inline void down(int x, int y, int button = 0) {
    inject(pix::InputEvent::Kind::ButtonDown, x, y, button);
}
inline void up(int x, int y, int button = 0) {
    inject(pix::InputEvent::Kind::ButtonUp, x, y, button);
}
inline void click(int x, int y, int button = 0) {
    move(x, y);
    down(x, y, button);
    up(x, y, button);
}
inline void key_down(int vk) {
    inject(pix::InputEvent::Kind::KeyDown, 0, 0, 0, vk);
}
inline void key_up(int vk) {
    inject(pix::InputEvent::Kind::KeyUp, 0, 0, 0, vk);
}

// The colour shown at a screen point.
inline COLORREF pixel(int x, int y) {
    HDC dc = GetDC(0);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(0, dc);
    return c;
}

// A fresh directory for the pictures of a failing painting check, removed
// afterwards.
class PictureDir {
  public:
    PictureDir() {
        std::string name = (std::filesystem::temp_directory_path() / "paintcheck.XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr)
            dir_ = name;
    }
    ~PictureDir() {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
    PictureDir(const PictureDir&) = delete;
    PictureDir& operator=(const PictureDir&) = delete;
    // The prefix of the pictures' paths.
    std::string prefix() const { return (dir_ / "screen").string(); }

  private:
    std::filesystem::path dir_;
};

// Each test case runs in a process of its own, on a small headless screen.
class WmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("PIXORA_DISPLAY", "headless", 1);
        setenv("PIXORA_SCREEN", "640x480", 1);
        log().clear();
        handler() = nullptr;
        PixTest_ClearTranscript();
        register_classes();
    }
    void TearDown() override { handler() = nullptr; }

    static void register_classes() {
        WNDCLASS wc{};
        wc.lpfnWndProc = log_proc;
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClass;
        RegisterClass(&wc);
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = kDblClass;
        RegisterClass(&wc);
    }

    static HWND top(const char* title, DWORD style, int x, int y, int w, int h, HWND owner = 0,
                    const char* cls = kClass) {
        return CreateWindow(cls, title, style, x, y, w, h, owner, 0, 0, nullptr);
    }
    static HWND child(HWND parent, int id, DWORD style, int x, int y, int w, int h,
                      const char* cls = kClass) {
        return CreateWindow(cls, "", WS_CHILD | style, x, y, w, h, parent, static_cast<HANDLE>(id),
                            0, nullptr);
    }
};

} // namespace wm
