/*
 * Keeps one slot per handle value, so a handle indexes its slot directly, with the mutex held for
 * each access. allocate fills a slot, lookup and kind_of check the range and read it, and release
 * empties it without deleting the object, which stays the caller's.
 */
#include "kernel/handles.h"

namespace pix {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

HANDLE HandleTable::allocate(HandleKind kind, void* object) {
    std::lock_guard lock(mutex_);
    // One full round at most, 32736 tries, so a full table ends in 0 rather than an endless loop.
    for (int tries = 0; tries <= kLast - kFirst; ++tries) {
        HANDLE h = next_;
        next_ = (next_ == kLast) ? kFirst : static_cast<HANDLE>(next_ + 1);
        if (slots_[h].kind == HandleKind::None) {
            slots_[h] = {kind, object};
            return h;
        }
    }
    return 0;
}

void HandleTable::release(HANDLE h) {
    std::lock_guard lock(mutex_);
    if (h >= kFirst && h <= kLast)
        slots_[h] = {};
}

void* HandleTable::lookup(HANDLE h, HandleKind kind) const {
    std::lock_guard lock(mutex_);
    if (h < kFirst || h > kLast || slots_[h].kind != kind)
        return nullptr;
    return slots_[h].object;
}

HandleKind HandleTable::kind_of(HANDLE h) const {
    std::lock_guard lock(mutex_);
    if (h < kFirst || h > kLast)
        return HandleKind::None;
    return slots_[h].kind;
}

} // namespace pix
