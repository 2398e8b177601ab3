// The mouse: where the cursor is (kept inside the ClipCursor rectangle),
// which window has the capture, and how a raw mouse event becomes a
// message: to the capture window in its client coordinates, else to the
// window under the cursor as WM_NCHITTEST places it (client messages in
// client coordinates, non-client ones in screen coordinates), with
// activation on a click and double clicks for CS_DBLCLKS classes (and in
// every non-client area). While a tracker runs (a scroll bar or a caption
// being dragged), the mouse goes to it.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "gdi/region.h"
#include "pixplat/window.h"
#include "user/input_queue.h"

namespace pix {

// Follows the mouse from a button press in the non-client area until the
// button goes up.
class Tracker {
  public:
    virtual ~Tracker() = default;
    virtual HWND window() const = 0;
    virtual void move(int x, int y) = 0;    // screen coordinates
    virtual void release(int x, int y) = 0; // the left button went up; the tracker ends
};

class Mouse {
  public:
    static Mouse& instance();

    int x() const { return x_; }
    int y() const { return y_; }
    // Moves the cursor, kept on the screen and inside the clip rectangle.
    void set_position(int x, int y);
    void set_clip(std::optional<IRect> clip);

    HWND capture() const { return capture_; }
    HWND set_capture(HWND wnd);
    void release_capture();

    void start_tracking(std::unique_ptr<Tracker> tracker);
    bool tracking() const { return tracker_ != nullptr; }

    // Turns a raw mouse event into a message (queued through the input
    // router), or drops it.
    void route(const RawInput& input);

    // The window is being destroyed.
    void forget(HWND wnd);

  private:
    void clamp(int& x, int& y) const;

    // Read by PostMessage, which other threads may call.
    std::atomic<int> x_{0}, y_{0};
    std::optional<IRect> clip_;
    HWND capture_ = 0;
    std::unique_ptr<Tracker> tracker_;
    struct Click {
        HWND wnd = 0;
        int button = -1;
        bool client = false;
        DWORD time = 0;
        int x = 0, y = 0;
    } last_click_;
};

// The window under a screen point as WM_NCHITTEST decides it, with the hit
// code; 0 when the point is on no window but the desktop.
HWND window_at(int x, int y, int* hit);

} // namespace pix
