// The window tree: the desktop at the root, top-level windows as its
// children, child windows below them. The tree owns every window; a window
// is found by its handle, and code that calls a window procedure looks the
// window up again afterwards, since the procedure may have destroyed it.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "user/wnd.h"

namespace pix {

class WindowTree {
  public:
    static WindowTree& instance();

    // The live window behind a handle, or null.
    Wnd* find(HWND h) const;
    // The root: the whole screen. Made on first use.
    Wnd* desktop();
    bool is_desktop(const Wnd* w) const { return w != nullptr && w == desktop_; }

    // A new window linked under parent: top-level windows go to the top of
    // the Z order, child windows below their siblings. Null when no handle
    // is free.
    Wnd* make(WindowClass* cls, Wnd* parent);
    // Unlinks the window (its children must be gone) and frees it.
    void remove(Wnd* w);
    // Moves w in its parent's Z order: to the top, to the bottom, or just
    // below `after`.
    void restack_top(Wnd* w);
    void restack_bottom(Wnd* w);
    void restack_after(Wnd* w, Wnd* after);

    // Handles of root and everything below it, parents before children,
    // each level in Z order (topmost first). A snapshot: callers that call
    // window procedures while walking it look each handle up again.
    std::vector<HWND> preorder(Wnd* root);
    // The top-level windows in Z order.
    std::vector<HWND> top_levels();

  private:
    std::unordered_map<HWND, std::unique_ptr<Wnd>> windows_;
    Wnd* desktop_ = nullptr;
};

// True for children of the desktop.
bool is_top_level(const Wnd* w);
// The top-level window that w is or lies in; null for the desktop.
Wnd* top_level_of(Wnd* w);
// Whether `w` lies below `ancestor` (child windows only; ownership does not
// count).
bool is_descendant(const Wnd* ancestor, const Wnd* w);

// Screen position of the client area's top-left corner.
void client_origin(const Wnd* w, int& x, int& y);
IRect screen_window_rect(const Wnd* w);
IRect screen_client_rect(const Wnd* w);
// Visible on screen: it and every parent visible, no parent minimised.
bool is_shown(const Wnd* w);
// It and every parent enabled, so it may take input.
bool takes_input(const Wnd* w);

} // namespace pix
