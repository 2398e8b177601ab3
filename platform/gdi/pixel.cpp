// Single pixels. SetPixel writes the colour's index whatever the raster
// mode; both calls give CLR_INVALID (FFFFFFFFh) outside the clip.
#include "gdi/canvas.h"
#include "gdi/dc.h"
#include "pixplat/gdi.h"

namespace {

constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

} // namespace

PIXAPI COLORREF SetPixel(HDC h, int x, int y, COLORREF colour) {
    pix::DeviceContext* dc = pix::DeviceContexts::instance().find(h);
    if (dc == nullptr)
        return kInvalidColour;
    // The canvas is built anew for each call, and its origin turns context coordinates into the
    // target coordinates that visible() and row() take.
    pix::Canvas canvas(*dc);
    int tx = x + canvas.ox(), ty = y + canvas.oy();
    // This test has to come before row(ty)[tx], which indexes the pixel row directly.
    if (!canvas.valid() || !canvas.visible(tx, ty))
        return kInvalidColour;
    uint8_t index = canvas.index_of(colour);
    canvas.row(ty)[tx] = index;
    // An eight-bit index cannot tell all COLORREF values apart, so the colour is read back from
    // the index and may differ from the argument.
    return canvas.colour_of(index);
}

PIXAPI COLORREF GetPixel(HDC h, int x, int y) {
    pix::DeviceContext* dc = pix::DeviceContexts::instance().find(h);
    if (dc == nullptr)
        return kInvalidColour;
    pix::Canvas canvas(*dc);
    int tx = x + canvas.ox(), ty = y + canvas.oy();
    if (!canvas.valid() || !canvas.visible(tx, ty))
        return kInvalidColour;
    return canvas.colour_of(canvas.row(ty)[tx]);
}
