// The block store behind global and local memory. Blocks are named by
// handles of the platform's handle table; their sizes add up against a
// budget, and an allocation that does not fit is refused. A block's
// storage is exactly its size, so AddressSanitizer sees an overrun at once.
//
// A pointer to a block is valid only while the block is locked: in the
// move-on-lock mode every movable block gets new storage when it is locked
// with a lock count of 0, so a pointer kept past its unlock points into
// freed memory.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

#include "kernel/fault.h"
#include "kernel/handles.h"
#include "pixplat/types.h"

namespace pix {

// What tells one pool from another: its handle kind, its budget and the
// environment variables that configure it at start-up.
struct MemoryPoolSettings {
    HandleKind kind;
    DWORD default_budget;
    const char* budget_env;       // budget in bytes, 1 .. 0xFFFFFFFF
    const char* fail_alloc_env;   // N: the Nth allocation fails
    const char* fail_lock_env;    // N: the Nth lock fails
    const char* move_on_lock_env; // nonzero: the move-on-lock mode
};

class MemoryPool {
  public:
    // The allocation flags the pool understands; global and local memory
    // give them the same values.
    static constexpr UINT kMoveable = 0x0002;
    static constexpr UINT kZeroInit = 0x0040;
    // A lock count is kept in one byte.
    static constexpr unsigned kMaxLocks = 0xFF;
    // Fills a block allocated without kZeroInit, so code that relies on
    // zeros it did not ask for shows up.
    static constexpr unsigned char kFreshFill = 0xCD;

    explicit MemoryPool(const MemoryPoolSettings& settings);
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // A new unlocked block, or 0: size 0, the budget or the handle table
    // exhausted, the host out of memory, or an injected fault.
    HANDLE allocate(UINT flags, DWORD bytes);
    // Gives the block a new size; its handle and contents stay (the part
    // that grows is zeroed with kZeroInit). A locked or fixed block grows
    // only when kMoveable is in flags, since growing moves it. False, with
    // the block unchanged, when that or the budget forbids it.
    bool reallocate(HANDLE h, DWORD bytes, UINT flags);
    // Frees the block, locked or not. False when it is not a block of this
    // pool.
    bool release(HANDLE h);
    // Null when the handle is not a block of this pool, the lock count is
    // at its limit or a fault is injected; the lock count is then unchanged.
    void* lock(HANDLE h);
    // True while the block stays locked afterwards; an unlocked block or
    // a handle that is not a block of this pool gives false and changes
    // nothing.
    bool unlock(HANDLE h);

    // 0 for a handle that is not a block of this pool.
    DWORD size(HANDLE h) const;
    unsigned lock_count(HANDLE h) const;
    bool contains(HANDLE h) const;
    // Budget minus bytes in use: there is no fragmentation.
    DWORD largest_free() const;
    unsigned block_count() const;

    void set_budget(DWORD bytes);
    void set_move_on_lock(bool on);
    void fail_alloc(unsigned nth);
    void fail_lock(unsigned nth);

  private:
    using Storage = std::unique_ptr<std::byte[]>;
    struct Block {
        Storage storage;
        DWORD size = 0; // may be less than the storage after a shrink in place
        unsigned locks = 0;
        bool moveable = false;
    };

    // The caller holds mutex_.
    Block* find(HANDLE h) const;
    bool fits(uint64_t bytes_in_use) const { return bytes_in_use <= budget_; }
    // Storage of the given size, or null when the host has no memory.
    static Storage new_storage(DWORD bytes) noexcept;
    static void fill(std::byte* p, size_t bytes, bool zero);

    HandleTable& handles_;
    const HandleKind kind_;
    mutable std::mutex mutex_;
    std::map<HANDLE, std::unique_ptr<Block>> blocks_;
    uint64_t used_ = 0;
    DWORD budget_;
    bool move_on_lock_ = false;
    FaultSwitch alloc_fault_;
    FaultSwitch lock_fault_;
};

} // namespace pix
