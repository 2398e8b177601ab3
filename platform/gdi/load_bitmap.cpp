// LoadBitmap: a module's "BITMAP" resource, drawn from its text picture
// into a bitmap of the display's layout.
#include <utility>

#include "display/adapter.h"
#include "gdi/gdi_objects.h"
#include "pixplat/gdi.h"
#include "pixplat/kernel.h"
#include "user/picture.h"

namespace {

// The colour of a character of a bitmap's picture; white for any other.
COLORREF bitmap_colour(char c) {
    struct Entry {
        char c;
        COLORREF colour;
    };
    static constexpr Entry kColours[] = {
        {'X', RGB(0, 0, 0)},     {'r', RGB(255, 0, 0)},     {'g', RGB(0, 255, 0)},
        {'b', RGB(0, 0, 255)},   {'y', RGB(255, 255, 0)},   {'c', RGB(0, 255, 255)},
        {'m', RGB(255, 0, 255)}, {'.', RGB(128, 128, 128)},
    };
    for (const Entry& e : kColours)
        if (e.c == c)
            return e.colour;
    return RGB(255, 255, 255);
}

} // namespace

PIXAPI HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    if (instance == 0 || name == nullptr)
        return 0;
    const PixPicture* p = pix::resource_picture(PixFindResource(instance, "BITMAP", name));
    if (p == nullptr)
        return 0;
    // The layout follows the adapter, so that the indices stored below suit the display;
    // CreateCompatibleBitmap picks the same formats for a screen context.
    pix::Adapter& a = pix::adapter();
    const pix::BitmapFormat format = a.kind() == pix::AdapterKind::Ega16
                                         ? pix::BitmapFormat::Planar3
                                         : pix::BitmapFormat::Indexed8;
    auto bitmap = pix::Bitmap::make(p->width, p->height, format);
    if (!bitmap)
        return 0;
    // Colours are settled once, at load time: an 'r' becomes RGB(255, 0, 0) and then the index
    // nearest_static gives for it, so the bitmap keeps indices and not the picture's colours.
    for (int y = 0; y < p->height; ++y) {
        uint8_t* row = bitmap->row(y);
        for (int x = 0; x < p->width; ++x) {
            const COLORREF c = bitmap_colour(p->rows[y][x]);
            row[x] = a.nearest_static(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    // The object table takes over the pixels, and the caller frees them by passing the handle to
    // DeleteObject. With no handle left the result is 0 and the bitmap is dropped.
    return pix::GdiObjects::instance().add(std::move(*bitmap));
}
