/*
 * Manages screen contexts held in the shared DeviceContexts table, finding the context by its
 * handle on each call. The kind test keeps destruction and clip changes away from contexts of
 * other kinds. Two exported PixTest functions wrap creation and destruction, with a single
 * rectangle as the clip.
 */
#include "gdi/screen_dc.h"

#include "gdi/dc.h"
#include "pixplat/testing.h"

namespace pix {

HDC create_screen_dc(int origin_x, int origin_y, const Region& clip) {
    HDC h = DeviceContexts::instance().create(DeviceContext::Kind::Screen);
    if (DeviceContext* dc = DeviceContexts::instance().find(h)) {
        dc->origin_x = origin_x;
        dc->origin_y = origin_y;
        dc->clip = clip;
    }
    return h;
}

void destroy_screen_dc(HDC h) {
    // An unknown handle fails this test too, so it is ignored.
    if (is_screen_dc(h))
        DeviceContexts::instance().destroy(h);
}

void set_screen_dc_clip(HDC h, const Region& clip) {
    DeviceContext* dc = DeviceContexts::instance().find(h);
    if (dc != nullptr && dc->kind == DeviceContext::Kind::Screen)
        dc->clip = clip;
}

bool is_screen_dc(HDC h) {
    DeviceContext* dc = DeviceContexts::instance().find(h);
    return dc != nullptr && dc->kind == DeviceContext::Kind::Screen;
}

} // namespace pix

PIXAPI HDC PixTest_CreateScreenDC(int origin_x, int origin_y, int clip_left, int clip_top,
                                  int clip_right, int clip_bottom) {
    // A rectangle without area makes an empty region, as the Region constructor drops it.
    return pix::create_screen_dc(
        origin_x, origin_y, pix::Region(pix::IRect{clip_left, clip_top, clip_right, clip_bottom}));
}

PIXAPI void PixTest_DestroyScreenDC(HDC dc) {
    pix::destroy_screen_dc(dc);
}
