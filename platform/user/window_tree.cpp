/*
 * Owns the window records in a map keyed by handle and links them with raw pointers into a tree
 * whose root is the desktop, made on first request. Each children list runs from front to back,
 * and the restack methods reorder it. Rectangles are relative to the parent's client area, so
 * screen positions come from adding client origins up the parent chain. The desktop is the one
 * window in normal use without a parent, and the top-level tests rely on that.
 */
#include "user/window_tree.h"

#include <algorithm>

#include "kernel/handles.h"
#include "user/screen.h"
#include "user/window_class.h"

namespace pix {

namespace {

// The desktop's class: its own procedure is the default one, which erases
// with the class background, COLOR_BACKGROUND.
WindowClass& desktop_class() {
    // Kept outside ClassRegistry, so a lookup by name does not find it.
    static WindowClass c = [] {
        WindowClass d;
        d.name = "#32769";
        d.proc = DefWindowProc;
        d.background = static_cast<HBRUSH>(COLOR_BACKGROUND + 1);
        return d;
    }();
    return c;
}

void collect(Wnd* w, std::vector<HWND>& out) {
    out.push_back(w->handle);
    for (Wnd* c : w->children)
        collect(c, out);
}

} // namespace

WindowTree& WindowTree::instance() {
    static WindowTree tree;
    return tree;
}

Wnd* WindowTree::find(HWND h) const {
    if (h == 0)
        return nullptr;
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : it->second.get();
}

Wnd* WindowTree::desktop() {
    if (desktop_ != nullptr)
        return desktop_;
    auto w = std::make_unique<Wnd>();
    w->handle = HandleTable::instance().allocate(HandleKind::Window, w.get());
    w->cls = &desktop_class();
    w->proc = DefWindowProc;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN;
    w->rect = w->client = w->normal = IRect{0, 0, screen::width(), screen::height()};
    w->ever_shown = true;
    // The screen starts unpainted.
    w->invalid = Region(w->client);
    w->erase = true;
    desktop_ = w.get();
    windows_.emplace(w->handle, std::move(w));
    return desktop_;
}

// The parent must not be null. The handle is allocated before anything is linked, so a failure
// leaves nothing to undo.
Wnd* WindowTree::make(WindowClass* cls, Wnd* parent) {
    auto w = std::make_unique<Wnd>();
    const HANDLE h = HandleTable::instance().allocate(HandleKind::Window, w.get());
    if (h == 0)
        return nullptr;
    w->handle = h;
    w->cls = cls;
    w->proc = cls->proc;
    w->parent = parent;
    w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
    Wnd* raw = w.get();
    // A new top-level window goes in front of the others, a new child window behind its siblings.
    if (parent == desktop_)
        parent->children.insert(parent->children.begin(), raw);
    else
        parent->children.push_back(raw);
    windows_.emplace(h, std::move(w));
    return raw;
}

void WindowTree::remove(Wnd* w) {
    if (w == nullptr || w == desktop_)
        return;
    if (w->parent != nullptr) {
        auto& sib = w->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    }
    for (Wnd* c : w->children)
        c->parent = nullptr; // not expected: children are destroyed first
    // Has to precede the erase, which destroys w.
    HandleTable::instance().release(w->handle);
    windows_.erase(w->handle);
}

void WindowTree::restack_top(Wnd* w) {
    if (w->parent == nullptr)
        return;
    auto& sib = w->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    sib.insert(sib.begin(), w);
}

void WindowTree::restack_bottom(Wnd* w) {
    if (w->parent == nullptr)
        return;
    auto& sib = w->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    sib.push_back(w);
}

// Does nothing when after is null, w itself or under another parent.
void WindowTree::restack_after(Wnd* w, Wnd* after) {
    if (w->parent == nullptr || after == nullptr || after == w || after->parent != w->parent)
        return;
    auto& sib = w->parent->children;
    // Taking w out shifts the list, so after is searched for afterwards: moving A behind B in A,
    // B, C gives B, C and then B, A, C.
    sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    auto it = std::find(sib.begin(), sib.end(), after);
    sib.insert(it == sib.end() ? sib.end() : it + 1, w);
}

// Parents come before their children. Handles are returned, so a caller can use find to check that
// a window still exists.
std::vector<HWND> WindowTree::preorder(Wnd* root) {
    std::vector<HWND> out;
    if (root != nullptr)
        collect(root, out);
    return out;
}

std::vector<HWND> WindowTree::top_levels() {
    std::vector<HWND> out;
    for (Wnd* c : desktop()->children)
        out.push_back(c->handle);
    return out;
}

bool is_top_level(const Wnd* w) {
    return w != nullptr && w->parent != nullptr && w->parent->parent == nullptr;
}

// A top-level window gives itself; the desktop or a detached window gives null.
Wnd* top_level_of(Wnd* w) {
    while (w != nullptr && w->parent != nullptr && w->parent->parent != nullptr)
        w = w->parent;
    return (w != nullptr && w->parent != nullptr) ? w : nullptr;
}

// A window does not count as its own descendant.
bool is_descendant(const Wnd* ancestor, const Wnd* w) {
    if (ancestor == nullptr || w == nullptr)
        return false;
    for (const Wnd* p = w->parent; p != nullptr; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

void client_origin(const Wnd* w, int& x, int& y) {
    x = 0;
    y = 0;
    // For example, a child client at (10, 20) in a top-level client at (100, 50) starts at (110,
    // 70).
    for (const Wnd* p = w; p != nullptr; p = p->parent) {
        x += p->client.left;
        y += p->client.top;
    }
}

IRect screen_window_rect(const Wnd* w) {
    if (w->parent == nullptr)
        return w->rect;
    int x, y;
    // Starts at the parent because the window's rectangle is already relative to the parent's
    // client area.
    client_origin(w->parent, x, y);
    return w->rect.offset(x, y);
}

IRect screen_client_rect(const Wnd* w) {
    if (w->parent == nullptr)
        return w->client;
    int x, y;
    client_origin(w->parent, x, y);
    return w->client.offset(x, y);
}

// A minimized ancestor hides the window, but a window that is itself minimized still counts as
// shown.
bool is_shown(const Wnd* w) {
    if (w == nullptr || !w->visible())
        return false;
    for (const Wnd* p = w->parent; p != nullptr; p = p->parent)
        if (!p->visible() || p->iconic())
            return false;
    return true;
}

// One disabled ancestor is enough to block input. The desktop's own style is not looked at, and
// null gives false.
bool takes_input(const Wnd* w) {
    for (const Wnd* p = w; p != nullptr && p->parent != nullptr; p = p->parent)
        if ((p->style & WS_DISABLED) != 0)
            return false;
    return w != nullptr;
}

} // namespace pix
