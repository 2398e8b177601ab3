// RegisterClass, GetClassInfo and the class words.
#include "user/window_class.h"

#include <strings.h>

#include "user/window_tree.h"

namespace pix {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::add(const WNDCLASS& wc) {
    if (wc.lpszClassName == nullptr || wc.lpszClassName[0] == '\0' || wc.lpfnWndProc == nullptr)
        return false;
    // The lower bound matters to WindowTree::make, which casts wnd_extra to an unsigned size; a
    // negative count would become a huge one.
    if (wc.cbWndExtra < 0 || wc.cbWndExtra > kMaxExtra || wc.cbClsExtra < 0 ||
        wc.cbClsExtra > kMaxExtra)
        return false;
    // The lookup ignores case, so "LIST" is refused once "List" is registered.
    if (find(wc.lpszClassName) != nullptr)
        return false;
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    // The flag keeps a null menu name apart from an empty one, so GetClassInfo can hand back null
    // again.
    if (wc.lpszMenuName != nullptr) {
        c->menu_name = wc.lpszMenuName;
        c->has_menu_name = true;
    }
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->cls_extra = wc.cbClsExtra;
    c->wnd_extra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // Each class is held by its own pointer, so the addresses windows keep in cls stay good when
    // the vector grows.
    classes_.push_back(std::move(c));
    return true;
}

WindowClass* ClassRegistry::find(const char* name) {
    if (name == nullptr)
        return nullptr;
    for (auto& c : classes_)
        if (strcasecmp(c->name.c_str(), name) == 0)
            return c.get();
    return nullptr;
}

} // namespace pix

using pix::ClassRegistry;

BOOL RegisterClass(const WNDCLASS* wc) {
    return wc != nullptr && ClassRegistry::instance().add(*wc) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE /*instance*/, LPCSTR class_name, WNDCLASS* out) {
    const pix::WindowClass* c = ClassRegistry::instance().find(class_name);
    if (c == nullptr || out == nullptr)
        return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->cls_extra;
    out->cbWndExtra = c->wnd_extra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // Both names point into the registry's own strings, not copies, so the caller must not free or
    // write to them.
    out->lpszMenuName = c->has_menu_name ? c->menu_name.c_str() : nullptr;
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

WORD SetClassWord(HWND wnd, int index, WORD value) {
    pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    // Just the style word is supported. A result of 0 can mean failure or a style that was 0.
    if (w == nullptr || index != GCW_STYLE)
        return 0;
    pix::WindowClass* c = w->cls;
    const WORD old = static_cast<WORD>(c->style);
    // The class record is shared, so the new style applies to every window of the class.
    c->style = value;
    return old;
}

WORD GetClassWord(HWND wnd, int index) {
    pix::Wnd* w = pix::WindowTree::instance().find(wnd);
    if (w == nullptr || index != GCW_STYLE)
        return 0;
    return static_cast<WORD>(w->cls->style);
}
