/*
 * Accepts a resource as a picture only after testing its size, dimensions, hot spot and rows, in
 * that order.
 */
#include "user/picture.h"

#include <cstring>

namespace pix {

const PixPicture* resource_picture(const PixResource* res) {
    if (res == nullptr || res->data == nullptr || res->size != sizeof(PixPicture))
        return nullptr;
    const auto* p = static_cast<const PixPicture*>(res->data);
    if (p->width < 1 || p->width > PIX_PICTURE_MAX || p->height < 1 ||
        p->height > PIX_PICTURE_MAX || p->rows == nullptr || p->hot_x < 0 || p->hot_x >= p->width ||
        p->hot_y < 0 || p->hot_y >= p->height)
        return nullptr;
    // The height was bounded above, so it can limit this walk. A row longer than the width passes.
    for (int row = 0; row < p->height; ++row)
        if (p->rows[row] == nullptr || std::strlen(p->rows[row]) < size_t(p->width))
            return nullptr;
    return p;
}

} // namespace pix
