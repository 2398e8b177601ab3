/*
 * Binds a device context to the pixels it draws on and translates between colours and indices
 * there. The constructor picks screen or bitmap and sets the clip that plot() and fill() rely on
 * to stay inside the pixels.
 */
#include "gdi/canvas.h"

#include <algorithm>

#include "display/static_colours.h"
#include "gdi/gdi_objects.h"

namespace pix {

namespace {

// Red sits in bits 16-23 here but in the low byte of a COLORREF, so FF8000h becomes 0080FFh.
COLORREF from_rgb32(uint32_t rgb) {
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

} // namespace

COLORREF colour_of_index(uint8_t index) {
    if (const StaticColour* c = static_colour_at(adapter().kind(), index))
        return RGB(c->r, c->g, c->b);
    return from_rgb32(adapter().shown_colour(index));
}

Canvas::Canvas(DeviceContext& dc) {
    if (dc.kind == DeviceContext::Kind::Screen) {
        Adapter& a = adapter();
        access_ = std::make_unique<Adapter::Access>(a);
        pixels_ = access_->row(0);
        width_ = a.width();
        height_ = a.height();
        mask_ = a.index_mask();
        ox_ = dc.origin_x;
        oy_ = dc.origin_y;
        // The intersection works on a copy, so the context's own clip is unchanged.
        Region visible = dc.clip;
        visible.intersect(IRect{0, 0, width_, height_});
        clip_ = visible.rects();
        return;
    }
    Bitmap* bitmap = GdiObjects::instance().get<Bitmap>(dc.bitmap);
    // pixels_ stays null and the clip empty, so valid() is false and fill() visits nothing.
    if (bitmap == nullptr)
        return;
    pixels_ = bitmap->row(0);
    width_ = bitmap->width();
    height_ = bitmap->height();
    mask_ = bitmap->index_mask();
    mono_ = bitmap->mono();
    clip_ = {IRect{0, 0, width_, height_}};
}

bool Canvas::visible(int x, int y) const {
    return std::any_of(clip_.begin(), clip_.end(),
                       [&](const IRect& r) { return r.contains(x, y); });
}

// Clips can only shrink; if nothing overlaps r, the list ends empty and later drawing has no
// effect.
void Canvas::restrict(const IRect& r) {
    std::vector<IRect> narrowed;
    for (const IRect& c : clip_)
        if (IRect part = c.intersect(r); !part.empty())
            narrowed.push_back(part);
    clip_ = std::move(narrowed);
}

uint8_t Canvas::index_of(COLORREF colour) const {
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    // The comparison comes down to r + g + b above 382.5: gray 128 (sum 384) gives white, gray 127
    // (sum 381) black.
    if (mono_) {
        int to_black = r * r + g * g + b * b;
        int to_white = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
        return to_white < to_black ? 1 : 0;
    }
    return adapter().nearest_static(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                    static_cast<uint8_t>(b)) &
           mask_;
}

COLORREF Canvas::colour_of(uint8_t index) const {
    if (mono_)
        return index & 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (const StaticColour* c = static_colour_at(adapter().kind(), index))
        return RGB(c->r, c->g, c->b);
    // Only a bitmap canvas goes this way, since colour_of_index() takes the lock that a screen
    // canvas already holds through access_.
    if (!access_)
        return colour_of_index(index);
    return from_rgb32(access_->shown_colour(index));
}

} // namespace pix
