/*
 * Keeps device contexts in a map by handle and swaps GDI objects in and out of their slots. A
 * context starts with stock objects, select_into changes one slot at a time, and destroy gives
 * back what the slots still hold. The selections count raised and lowered here is what makes
 * GdiObjects::remove refuse an object still in use.
 */
#include "gdi/dc.h"

#include "gdi/gdi_objects.h"
#include "kernel/handles.h"

namespace pix {

namespace {

// Stock objects are not counted, and a handle that finds no object, such as the 0 in a screen
// context's bitmap slot, is passed over.
void count_selection(HGDIOBJ h, int delta) {
    if (GdiObject* o = GdiObjects::instance().find(h); o && !o->stock)
        o->selections += delta;
}

} // namespace

DeviceContexts& DeviceContexts::instance() {
    static DeviceContexts contexts;
    return contexts;
}

HDC DeviceContexts::create(DeviceContext::Kind kind) {
    GdiObjects& objects = GdiObjects::instance();
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    dc->pen = objects.stock(BLACK_PEN);
    dc->brush = objects.stock(WHITE_BRUSH);
    dc->font = objects.stock(SYSTEM_FONT);
    if (kind == DeviceContext::Kind::Memory)
        dc->bitmap = objects.default_bitmap();
    std::lock_guard lock(mutex_);
    HDC h = HandleTable::instance().allocate(HandleKind::DeviceContext, dc.get());
    if (h != 0)
        contexts_[h] = std::move(dc);
    return h;
}

DeviceContext* DeviceContexts::find(HDC h) {
    std::lock_guard lock(mutex_);
    auto it = contexts_.find(h);
    return it == contexts_.end() ? nullptr : it->second.get();
}

bool DeviceContexts::destroy(HDC h) {
    // Taken out of the map so that it outlives the erase: its slots are read after mutex_ is
    // released.
    std::unique_ptr<DeviceContext> dc;
    {
        std::lock_guard lock(mutex_);
        auto it = contexts_.find(h);
        if (it == contexts_.end())
            return false;
        dc = std::move(it->second);
        contexts_.erase(it);
        HandleTable::instance().release(h);
    }
    for (HGDIOBJ o : {dc->pen, dc->brush, dc->font, dc->bitmap})
        count_selection(o, -1);
    return true;
}

HGDIOBJ select_into(DeviceContext& dc, HGDIOBJ object) {
    GdiObject* o = GdiObjects::instance().find(object);
    if (o == nullptr)
        return 0;
    HGDIOBJ* slot = nullptr;
    if (std::holds_alternative<Pen>(o->value)) {
        slot = &dc.pen;
    } else if (std::holds_alternative<Brush>(o->value)) {
        slot = &dc.brush;
    } else if (std::holds_alternative<Font>(o->value)) {
        slot = &dc.font;
    } else {
        // A bitmap goes into one memory context at a time.
        if (dc.kind != DeviceContext::Kind::Memory)
            return 0;
        // Tested before the count, since a bitmap already held here has selections 1 and would be
        // refused below.
        if (dc.bitmap == object)
            return object;
        if (!o->stock && o->selections > 0)
            return 0;
        slot = &dc.bitmap;
    }
    HGDIOBJ previous = *slot;
    if (previous == object)
        return previous;
    count_selection(object, +1);
    count_selection(previous, -1);
    *slot = object;
    return previous;
}

} // namespace pix
