/*
 * Vets a module's text-drawn picture and maps its characters to colours. Once a picture has
 * passed, code may read width characters of each of its height rows and use the hot spot without
 * checking again.
 */
#include "user/picture.h"

#include <cstring>

#include "pixplat/gdi.h"

namespace pix {

const PixPicture* resource_picture(const PixResource* res) {
    if (res == nullptr || res->data == nullptr || res->size != sizeof(PixPicture))
        return nullptr;
    const auto* p = static_cast<const PixPicture*>(res->data);
    if (p->width < 1 || p->width > PIX_PICTURE_MAX || p->height < 1 ||
        p->height > PIX_PICTURE_MAX || p->rows == nullptr || p->hot_x < 0 || p->hot_x >= p->width ||
        p->hot_y < 0 || p->hot_y >= p->height)
        return nullptr;
    // A row may be longer than width, but a shorter one would let a reader run past its
    // terminator.
    for (int row = 0; row < p->height; ++row)
        if (p->rows[row] == nullptr || std::strlen(p->rows[row]) < size_t(p->width))
            return nullptr;
    return p;
}

bool picture_colour(char c, COLORREF* colour) {
    struct Entry {
        char c;
        COLORREF colour;
    };
    static constexpr Entry kColours[] = {
        {'X', RGB(0, 0, 0)},     {'o', RGB(255, 255, 255)}, {'r', RGB(255, 0, 0)},
        {'g', RGB(0, 255, 0)},   {'b', RGB(0, 0, 255)},     {'y', RGB(255, 255, 0)},
        {'c', RGB(0, 255, 255)}, {'m', RGB(255, 0, 255)},   {'.', RGB(128, 128, 128)},
    };
    for (const Entry& e : kColours)
        if (e.c == c) {
            *colour = e.colour;
            return true;
        }
    // *colour stays untouched here, so test the result first. The dot is gray, not transparent.
    return false;
}

} // namespace pix
