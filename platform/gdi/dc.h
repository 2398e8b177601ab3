// Device contexts behind their handles of kind DeviceContext: screen
// contexts, which the window manager makes for a window (an origin and a
// clip region in screen pixels), and memory contexts with a selected bitmap.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "gdi/region.h"
#include "pixplat/gdi.h"

namespace pix {

struct DeviceContext {
    enum class Kind : uint8_t { Screen, Memory };
    Kind kind = Kind::Memory;

    // Screen contexts: where the context's (0, 0) is on the screen, and
    // what it may draw on, in screen pixels.
    int origin_x = 0, origin_y = 0;
    Region clip;

    HPEN pen = 0;
    HBRUSH brush = 0;
    HGDIOBJ font = 0;
    HBITMAP bitmap = 0; // memory contexts

    int rop2 = R2_COPYPEN;
    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF bk_colour = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    bool grayed_text = false; // set_grayed_text
    int stretch_mode = BLACKONWHITE;
    int pos_x = 0, pos_y = 0; // MoveTo's current position
};

class DeviceContexts {
  public:
    static DeviceContexts& instance();

    // Makes a context with the stock pen, brush and font (and, for a memory
    // context, the default bitmap) selected. Returns 0 when no handle is
    // left.
    HDC create(DeviceContext::Kind kind);
    DeviceContext* find(HDC h);
    // Releases the context's selections and its handle.
    bool destroy(HDC h);

  private:
    DeviceContexts() = default;
    std::mutex mutex_;
    std::unordered_map<HDC, std::unique_ptr<DeviceContext>> contexts_;
};

// Selects an object into a context and returns the one it replaces of the
// same type (0 when the object cannot be selected).
HGDIOBJ select_into(DeviceContext& dc, HGDIOBJ object);

} // namespace pix
