// Registered window classes. A class name is registered once for the whole
// process and matched without regard to case; classes are never removed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pixplat/window.h"

namespace pix {

struct WindowClass {
    std::string name;
    std::string menu_name; // empty: none
    bool has_menu_name = false;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cls_extra = 0;
    int wnd_extra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0; // a brush, or a system colour index + 1
};

class ClassRegistry {
  public:
    // A window's extra bytes are kept within this many.
    static constexpr int kMaxExtra = 1024;

    static ClassRegistry& instance();

    // False when the name is taken or the record is unusable.
    bool add(const WNDCLASS& wc);
    WindowClass* find(const char* name);

  private:
    std::vector<std::unique_ptr<WindowClass>> classes_;
};

} // namespace pix
