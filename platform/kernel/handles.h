// The one table of 16-bit handles. Every kind of object (memory blocks,
// modules, tasks, windows, DCs, GDI objects) gets its handle here, so that
// handles of different kinds never collide and a handle of one kind passed
// where another is expected is refused.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "pixplat/types.h"

namespace pix {

enum class HandleKind : uint8_t {
    None,
    Global,
    Local,
    Module,
    Task,
    Window,
    DeviceContext,
    GdiObject,
    Menu,
    Cursor,
    Icon,
};

class HandleTable {
  public:
    static constexpr HANDLE kFirst = 32;
    static constexpr HANDLE kLast = 32767;

    static HandleTable& instance();

    // Returns a handle not in use, or 0 when all are taken. Handles are
    // handed out round the range rather than lowest first, so a stale
    // handle is unlikely to name a new object at once.
    HANDLE allocate(HandleKind kind, void* object);
    void release(HANDLE h);
    // The object behind a handle of the given kind, or null.
    void* lookup(HANDLE h, HandleKind kind) const;
    HandleKind kind_of(HANDLE h) const;

    template <class T> T* get(HANDLE h, HandleKind kind) const {
        return static_cast<T*>(lookup(h, kind));
    }

  private:
    struct Slot {
        HandleKind kind = HandleKind::None;
        void* object = nullptr;
    };
    mutable std::mutex mutex_;
    std::array<Slot, kLast + 1> slots_{};
    HANDLE next_ = kFirst;
};

} // namespace pix
