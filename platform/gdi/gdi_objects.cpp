/*
 * Owns the GDI objects, keyed by the handles that HandleTable gives out. Callers add a value, look
 * it up by handle and remove it once no context holds it. Stock objects go into the same map, but
 * are made together at the first request for one and then stay. The methods that use the map lock
 * mutex_ or are called with it held.
 */
#include "gdi/gdi_objects.h"

#include "kernel/handles.h"

namespace pix {

GdiObjects& GdiObjects::instance() {
    static GdiObjects objects;
    return objects;
}

HGDIOBJ GdiObjects::add_locked(std::variant<Pen, Brush, Font, Bitmap> value, bool stock) {
    auto object = std::make_unique<GdiObject>(GdiObject{std::move(value), stock, 0});
    HGDIOBJ h = HandleTable::instance().allocate(HandleKind::GdiObject, object.get());
    // With no handle left the object is freed on return and the caller gets 0.
    if (h != 0)
        objects_[h] = std::move(object);
    return h;
}

HGDIOBJ GdiObjects::add(std::variant<Pen, Brush, Font, Bitmap> value) {
    std::lock_guard lock(mutex_);
    return add_locked(std::move(value), false);
}

GdiObject* GdiObjects::find(HGDIOBJ h) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(h);
    return it == objects_.end() ? nullptr : it->second.get();
}

bool GdiObjects::remove(HGDIOBJ h) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(h);
    if (it == objects_.end())
        return false;
    if (it->second->stock)
        return true;
    if (it->second->selections > 0)
        return false;
    // The handle goes first, while the object that HandleTable was given a pointer to still
    // exists.
    HandleTable::instance().release(h);
    objects_.erase(it);
    return true;
}

void GdiObjects::make_stock() {
    if (stock_made_)
        return;
    // Set before the objects are made and not reset, so an entry that got no handle stays 0 and is
    // not tried again.
    stock_made_ = true;
    auto brush = [](COLORREF c) { return Brush{Brush::Kind::Solid, c, {}, {}}; };
    stock_[WHITE_BRUSH] = add_locked(brush(RGB(255, 255, 255)), true);
    stock_[LTGRAY_BRUSH] = add_locked(brush(RGB(192, 192, 192)), true);
    stock_[GRAY_BRUSH] = add_locked(brush(RGB(128, 128, 128)), true);
    stock_[DKGRAY_BRUSH] = add_locked(brush(RGB(64, 64, 64)), true);
    stock_[BLACK_BRUSH] = add_locked(brush(RGB(0, 0, 0)), true);
    stock_[NULL_BRUSH] = add_locked(Brush{Brush::Kind::Null, 0, {}, {}}, true);
    stock_[WHITE_PEN] = add_locked(Pen{PS_SOLID, RGB(255, 255, 255)}, true);
    stock_[BLACK_PEN] = add_locked(Pen{PS_SOLID, RGB(0, 0, 0)}, true);
    stock_[NULL_PEN] = add_locked(Pen{PS_NULL, 0}, true);
    stock_[SYSTEM_FONT] = add_locked(Font{FontFace::System}, true);
    stock_[SYSTEM_FIXED_FONT] = add_locked(Font{FontFace::Fixed}, true);
    if (auto bitmap = Bitmap::make(1, 1, BitmapFormat::Mono))
        default_bitmap_ = add_locked(std::move(*bitmap), true);
}

HGDIOBJ GdiObjects::stock(int index) {
    std::lock_guard lock(mutex_);
    make_stock();
    // An index in range that make_stock does not fill also gives 0, as the array starts zeroed.
    if (index < 0 || index >= static_cast<int>(stock_.size()))
        return 0;
    return stock_[index];
}

HBITMAP GdiObjects::default_bitmap() {
    std::lock_guard lock(mutex_);
    make_stock();
    return default_bitmap_;
}

} // namespace pix
