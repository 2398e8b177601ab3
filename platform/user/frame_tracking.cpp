/*
 * Turns a press in the frame into a tracker that is handed to Mouse, which then drives it through
 * move and release. Dragging repositions the window at each movement, while a box waits for the
 * release and then sends WM_SYSCOMMAND. Trackers keep the window's handle and look it up at each
 * use, so a window destroyed in mid-press is simply ignored.
 */
#include "user/frame_tracking.h"

#include <memory>

#include "user/frame.h"
#include "user/mouse.h"
#include "user/window_tree.h"
#include "user/winpos.h"

namespace pix {

namespace {

WindowTree& tree() {
    return WindowTree::instance();
}

class MoveTracker : public Tracker {
  public:
    MoveTracker(HWND wnd, int x, int y) : wnd_(wnd), x_(x), y_(y) {}
    HWND window() const override { return wnd_; }

    void move(int x, int y) override {
        const Wnd* w = tree().find(wnd_);
        if (w == nullptr || (x == x_ && y == y_))
            return;
        // Moves the window by the pointer's step since the last call: with left at 100, going from
        // 120 to 125 gives 105.
        const int left = w->rect.left + x - x_;
        const int top = w->rect.top + y - y_;
        x_ = x;
        y_ = y;
        place(wnd_, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void release(int x, int y) override { move(x, y); }

  private:
    HWND wnd_;
    int x_, y_;
};

class BoxTracker : public Tracker {
  public:
    BoxTracker(HWND wnd, int hit) : wnd_(wnd), hit_(hit) {}
    HWND window() const override { return wnd_; }
    void move(int, int) override {}

    void release(int x, int y) override {
        const Wnd* w = tree().find(wnd_);
        if (w == nullptr)
            return;
        const IRect r = screen_window_rect(w);
        // Letting go anywhere but over the box that was pressed cancels the command.
        if (frame_hit_test(w, x - r.left, y - r.top) != hit_)
            return;
        WPARAM command = SC_MINIMIZE;
        // The maximise box restores a window that is already maximised.
        if (hit_ == HTZOOM)
            command = w->zoomed() ? SC_RESTORE : SC_MAXIMIZE;
        SendMessage(wnd_, WM_SYSCOMMAND, command, MAKELONG(x, y));
    }

  private:
    HWND wnd_;
    int hit_;
};

} // namespace

void start_move_tracking(HWND wnd, int x, int y) {
    if (tree().find(wnd) != nullptr)
        Mouse::instance().start_tracking(std::make_unique<MoveTracker>(wnd, x, y));
}

void start_box_tracking(HWND wnd, int hit) {
    if (tree().find(wnd) != nullptr)
        Mouse::instance().start_tracking(std::make_unique<BoxTracker>(wnd, hit));
}

} // namespace pix
