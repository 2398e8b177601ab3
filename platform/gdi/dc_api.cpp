// The device-context calls: memory contexts, selection, device
// capabilities and the drawing attributes.
#include "display/adapter.h"
#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "pixplat/gdi.h"

namespace {

pix::DeviceContext* find_dc(HDC h) {
    return pix::DeviceContexts::instance().find(h);
}

// RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT
constexpr int kRasterCaps = 0x0001 | 0x0008 | 0x0800;

} // namespace

PIXAPI HDC CreateCompatibleDC(HDC dc) {
    // 0 is accepted; another handle is only checked, as nothing is taken over from it: the new
    // context starts from the defaults of create.
    if (dc != 0 && find_dc(dc) == nullptr)
        return 0;
    return pix::DeviceContexts::instance().create(pix::DeviceContext::Kind::Memory);
}

// Screen contexts belong to the window manager (ReleaseDC, EndPaint).
PIXAPI BOOL DeleteDC(HDC h) {
    // A screen context is refused here, so its handle stays valid and its selections stay counted.
    pix::DeviceContext* dc = find_dc(h);
    if (dc == nullptr || dc->kind != pix::DeviceContext::Kind::Memory)
        return FALSE;
    return pix::DeviceContexts::instance().destroy(h) ? TRUE : FALSE;
}

PIXAPI HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    pix::DeviceContext* dc = find_dc(h);
    return dc ? pix::select_into(*dc, object) : 0;
}

PIXAPI int GetDeviceCaps(HDC h, int index) {
    // The context only has to exist; the figures below come from the adapter, so a memory context
    // reports the display's values whatever bitmap it holds.
    if (find_dc(h) == nullptr)
        return 0;
    pix::Adapter& a = pix::adapter();
    bool ega = a.kind() == pix::AdapterKind::Ega16;
    switch (index) {
    case HORZRES:
        return a.width();
    case VERTRES:
        return a.height();
    // Bits per pixel times planes gives the depth: 1 x 4 is 4 bits, or 16 colours, on Ega16, and 8
    // x 1 is 8 bits on other adapters.
    case BITSPIXEL:
        return ega ? 1 : 8;
    case PLANES:
        return ega ? 4 : 1;
    case NUMCOLORS:
    case SIZEPALETTE:
        return a.colour_count();
    case RASTERCAPS:
        return kRasterCaps;
    default:
        return 0;
    }
}

PIXAPI int SetROP2(HDC h, int mode) {
    pix::DeviceContext* dc = find_dc(h);
    // A mode outside the range leaves the context as it was, so draw_path can pass rop2 on without
    // a check of its own.
    if (dc == nullptr || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    int previous = dc->rop2;
    dc->rop2 = mode;
    return previous;
}

PIXAPI int GetROP2(HDC h) {
    pix::DeviceContext* dc = find_dc(h);
    return dc ? dc->rop2 : 0;
}

PIXAPI COLORREF SetTextColor(HDC h, COLORREF colour) {
    pix::DeviceContext* dc = find_dc(h);
    // 0 is also RGB(0, 0, 0), so the result alone does not tell a bad handle from a previous
    // colour of black.
    if (dc == nullptr)
        return 0;
    COLORREF previous = dc->text_colour;
    dc->text_colour = colour;
    return previous;
}

PIXAPI COLORREF SetBkColor(HDC h, COLORREF colour) {
    pix::DeviceContext* dc = find_dc(h);
    if (dc == nullptr)
        return 0;
    COLORREF previous = dc->bk_colour;
    dc->bk_colour = colour;
    return previous;
}

PIXAPI int SetBkMode(HDC h, int mode) {
    pix::DeviceContext* dc = find_dc(h);
    // Other values are turned down with the old mode kept, so this call stores nothing but these
    // two.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = dc->bk_mode;
    dc->bk_mode = mode;
    return previous;
}

// Stretching always samples the nearest source pixel; the mode is kept for
// the caller.
PIXAPI int SetStretchBltMode(HDC h, int mode) {
    pix::DeviceContext* dc = find_dc(h);
    if (dc == nullptr || mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    int previous = dc->stretch_mode;
    dc->stretch_mode = mode;
    return previous;
}
