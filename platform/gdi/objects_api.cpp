// The object calls: stock objects, pens, brushes, bitmaps and their bits.
#include <algorithm>
#include <cstring>

#include "display/adapter.h"
#include "gdi/canvas.h"
#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "pixplat/gdi.h"

namespace {

pix::GdiObjects& objects() {
    return pix::GdiObjects::instance();
}

// Gives 0 both when make yields no bitmap and when no handle is left.
HBITMAP add_bitmap(int width, int height, pix::BitmapFormat format) {
    auto bitmap = pix::Bitmap::make(width, height, format);
    return bitmap ? objects().add(std::move(*bitmap)) : 0;
}

} // namespace

PIXAPI HGDIOBJ GetStockObject(int index) {
    return objects().stock(index);
}

PIXAPI HPEN CreatePen(int style, int /*width: pens are one pixel wide*/, COLORREF colour) {
    // The style is kept as given, but only PS_NULL makes a difference to resolve_pen; the other
    // three draw alike.
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL)
        return 0;
    return objects().add(pix::Pen{style, colour});
}

PIXAPI HBRUSH CreateSolidBrush(COLORREF colour) {
    return objects().add(pix::Brush{pix::Brush::Kind::Solid, colour, {}, {}});
}

PIXAPI HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const pix::Bitmap* bm = objects().get<pix::Bitmap>(bitmap);
    if (bm == nullptr)
        return 0;
    // The brush keeps a copy, so the bitmap may be deleted afterwards; a
    // bitmap smaller than 8x8 repeats. A colour bitmap makes a hatch of ink
    // and paper: its white pixels stay white and all others are drawn
    // black, the two entries that no image's palette changes, so that a
    // background hatch reads the same in every palette state.
    pix::Brush brush{pix::Brush::Kind::Pattern, 0, 0, {}, bm->format()};
    const uint8_t white = pix::adapter().nearest_static(255, 255, 255);
    const auto hatch = [white](uint8_t v) -> uint8_t {
        return pix::colour_of_index(v) == RGB(255, 255, 255) ? white : 0;
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t v = bm->row(y % bm->height())[x % bm->width()];
            brush.tile[y * 8 + x] = bm->mono() ? v : hatch(v);
        }
    return objects().add(brush);
}

PIXAPI BOOL DeleteObject(HGDIOBJ object) {
    return objects().remove(object) ? TRUE : FALSE;
}

PIXAPI HBITMAP CreateCompatibleBitmap(HDC h, int width, int height) {
    pix::DeviceContext* dc = pix::DeviceContexts::instance().find(h);
    if (dc == nullptr || width < 0 || height < 0)
        return 0;
    // An empty size still yields a real handle, to a 1x1 monochrome bitmap, so 0 is left to mean
    // failure.
    if (width == 0 || height == 0)
        return add_bitmap(1, 1, pix::BitmapFormat::Mono);
    // This choice stands for screen contexts. A fresh memory context holds the 1x1 Mono default,
    // so asking with it gives a Mono bitmap until a colour one is selected.
    pix::BitmapFormat format = pix::adapter().kind() == pix::AdapterKind::Ega16
                                   ? pix::BitmapFormat::Planar3
                                   : pix::BitmapFormat::Indexed8;
    // A memory context's bitmaps are like the one it holds.
    if (dc->kind == pix::DeviceContext::Kind::Memory)
        if (const pix::Bitmap* held = objects().get<pix::Bitmap>(dc->bitmap))
            format = held->format();
    return add_bitmap(width, height, format);
}

PIXAPI HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                            const void* bits) {
    pix::BitmapFormat format;
    if (planes == 1 && bits_per_pixel == 1)
        format = pix::BitmapFormat::Mono;
    else if (planes == 1 && bits_per_pixel == 8)
        format = pix::BitmapFormat::Indexed8;
    else
        return 0;
    HBITMAP h = add_bitmap(width, height, format);
    if (h != 0 && bits != nullptr) {
        // No byte count comes with bits, so the caller's buffer must hold layout_size() bytes.
        pix::Bitmap* bm = objects().get<pix::Bitmap>(h);
        bm->set_bits(static_cast<const uint8_t*>(bits), bm->layout_size());
    }
    return h;
}

PIXAPI LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
    pix::Bitmap* bm = objects().get<pix::Bitmap>(bitmap);
    if (bm == nullptr || bits == nullptr)
        return 0;
    return static_cast<LONG>(bm->set_bits(static_cast<const uint8_t*>(bits), count));
}

PIXAPI LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    const pix::Bitmap* bm = objects().get<pix::Bitmap>(bitmap);
    // count is signed, and a negative one would turn into a huge size_t below.
    if (bm == nullptr || bits == nullptr || count <= 0)
        return 0;
    return static_cast<LONG>(bm->get_bits(static_cast<uint8_t*>(bits), size_t(count)));
}

// The BITMAP record of a bitmap; other objects give nothing. With out null,
// returns the record's size.
PIXAPI int GetObject(HGDIOBJ object, int size, void* out) {
    const pix::Bitmap* bm = objects().get<pix::Bitmap>(object);
    // This applies to the size query as well: a pen handle gives 0 even with out null.
    if (bm == nullptr || size < 0)
        return 0;
    if (out == nullptr)
        return static_cast<int>(sizeof(BITMAP));
    BITMAP record = bm->record();
    // A short buffer receives the first size bytes of the record; a longer one is written no
    // further than the record's end.
    size_t n = std::min(size_t(size), sizeof record);
    std::memcpy(out, &record, n);
    return static_cast<int>(n);
}
