// Rectangles: Rectangle with the pen and brush, FillRect, FrameRect,
// InvertRect and PatBlt. Right and bottom edges are exclusive.
#include <algorithm>
#include <utility>

#include "gdi/canvas.h"
#include "gdi/dc.h"
#include "gdi/paint.h"
#include "gdi/raster.h"
#include "pixplat/gdi.h"

namespace pix {

namespace {

DeviceContext* find_dc(HDC h) {
    return DeviceContexts::instance().find(h);
}

// A rectangle of context coordinates in target coordinates, its edges put
// in order.
IRect target_rect(const Canvas& canvas, int left, int top, int right, int bottom) {
    // The edge values are swapped unchanged, so left 10 and right 4 become 4 and 10 and cover
    // columns 4 to 9.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return IRect{left, top, right, bottom}.offset(canvas.ox(), canvas.oy());
}

// Calls f for each pixel of the one-pixel frame just inside r, once each.
template <class F> void frame_pixels(Canvas& canvas, const IRect& r, F&& f) {
    if (r.empty())
        return;
    // The top and bottom rows take the corners, and the side columns below leave those rows out. A
    // 5 by 3 frame is 5 + 5 + 1 + 1 = 12 pixels. A pixel visited twice would come out wrong under
    // XOR or NOT, where the second pass undoes the first.
    canvas.fill({r.left, r.top, r.right, r.top + 1}, f);
    if (r.height() > 1)
        canvas.fill({r.left, r.bottom - 1, r.right, r.bottom}, f);
    if (r.height() > 2) {
        canvas.fill({r.left, r.top + 1, r.left + 1, r.bottom - 1}, f);
        // In a frame one pixel wide the right column is the left one, already drawn.
        if (r.width() > 1)
            canvas.fill({r.right - 1, r.top + 1, r.right, r.bottom - 1}, f);
    }
}

// A fill with a brush and a blit raster operation that takes no source.
void pattern_fill(DeviceContext& dc, HBRUSH brush, const RECT& rc, uint8_t code, bool frame) {
    Canvas canvas(dc);
    if (!canvas.valid())
        return;
    BrushPaint paint = resolve_brush(brush, dc, canvas);
    // A null brush stops only the codes that need a pattern. DSTINVERT does not, so InvertRect can
    // pass 0 as its brush.
    if (paint.null && rop3_uses_pattern(code))
        return;
    IRect r = target_rect(canvas, rc.left, rc.top, rc.right, rc.bottom);
    auto apply = [&](int x, int y, uint8_t& px) {
        // The source is given as 0 because the codes that reach this point ignore it. x and y are
        // target coordinates, as at() expects, and the mask removes bits beyond the target's index
        // range, which an inversion sets.
        px = apply_rop3(code, paint.at(x, y), 0, px) & canvas.mask();
    };
    if (frame)
        frame_pixels(canvas, r, apply);
    else
        canvas.fill(r, apply);
}

constexpr uint8_t kPatCopy = rop3_code(PATCOPY);
constexpr uint8_t kDstInvert = rop3_code(DSTINVERT);

} // namespace

} // namespace pix

PIXAPI BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr)
        return FALSE;
    pix::Canvas canvas(*dc);
    if (!canvas.valid())
        return FALSE;
    pix::PenPaint pen = pix::resolve_pen(dc->pen, canvas);
    pix::BrushPaint brush = pix::resolve_brush(dc->brush, *dc, canvas);
    const int mode = dc->rop2;
    pix::IRect r = pix::target_rect(canvas, left, top, right, bottom);
    // With a null pen the brush covers the whole rectangle, edges included.
    pix::IRect inside = r;
    if (!pen.null) {
        pix::frame_pixels(canvas, r, [&](int, int, uint8_t& px) {
            px = pix::apply_rop2(mode, px, pen.index) & canvas.mask();
        });
        // The brush keeps off the frame so that the raster mode is applied once to each pixel. A
        // 10 by 10 rectangle leaves 8 by 8 inside; one that is 2 wide leaves nothing.
        inside = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (!brush.null && !inside.empty())
        canvas.fill(inside, [&](int x, int y, uint8_t& px) {
            px = pix::apply_rop2(mode, px, brush.at(x, y)) & canvas.mask();
        });
    return TRUE;
}

// The result 1 means that the context and rectangle were given, not that pixels changed: a null
// brush draws nothing and still returns 1.
PIXAPI int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr || rect == nullptr)
        return 0;
    pix::pattern_fill(*dc, brush, *rect, pix::kPatCopy, false);
    return 1;
}

PIXAPI int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr || rect == nullptr)
        return 0;
    pix::pattern_fill(*dc, brush, *rect, pix::kPatCopy, true);
    return 1;
}

PIXAPI void InvertRect(HDC h, const RECT* rect) {
    pix::DeviceContext* dc = pix::find_dc(h);
    if (dc == nullptr || rect == nullptr)
        return;
    // Inverting the same pixels a second time brings back their old indices.
    pix::pattern_fill(*dc, 0, *rect, pix::kDstInvert, false);
}

// Negative extents count from x, y to the left and upwards.
PIXAPI BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
    pix::DeviceContext* dc = pix::find_dc(h);
    uint8_t code = pix::rop3_code(rop);
    // SRCCOPY (CCh) is refused here, while PATCOPY (F0h) and DSTINVERT (55h) pass.
    if (dc == nullptr || pix::rop3_uses_source(code))
        return FALSE;
    // Clamping comes before the narrowing to 16 bits, which would otherwise wrap. With x 30000 and
    // width 10000 the right edge is 32767; a bare cast of 40000 would give -25536, and target_rect
    // would then swap the edges and fill the wrong side.
    RECT rc{static_cast<int16_t>(std::clamp(x, -32768, 32767)),
            static_cast<int16_t>(std::clamp(y, -32768, 32767)),
            static_cast<int16_t>(std::clamp(x + width, -32768, 32767)),
            static_cast<int16_t>(std::clamp(y + height, -32768, 32767))};
    pix::pattern_fill(*dc, dc->brush, rc, code, false);
    return TRUE;
}
