/*
 * Hands out memory blocks by handle and keeps their total size within a budget. The pool owns each
 * block through its map, while the handle table holds only a plain pointer to it, so allocate and
 * release must keep the two in step. used_ is the sum of the block sizes and changes with them
 * under mutex_. lock gives out the storage address and counts the holders, and that count decides
 * whether reallocate may move the block. Fault switches and forced moves let tests reach the
 * failure paths.
 */
#include "kernel/memory_pool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "kernel/env.h"

namespace pix {

namespace {

DWORD budget_from_env(const char* name, DWORD fallback) {
    auto n = env_number(name);
    // Zero, an invalid number or one too large for a DWORD gives the default rather than a pool
    // that can hold nothing.
    if (!n || *n == 0 || *n > std::numeric_limits<DWORD>::max())
        return fallback;
    return static_cast<DWORD>(*n);
}

} // namespace

MemoryPool::MemoryPool(const MemoryPoolSettings& settings)
    : handles_(HandleTable::instance()), kind_(settings.kind),
      budget_(budget_from_env(settings.budget_env, settings.default_budget)) {
    alloc_fault_.arm_from_env(settings.fail_alloc_env);
    lock_fault_.arm_from_env(settings.fail_lock_env);
    if (auto on = env_number(settings.move_on_lock_env))
        move_on_lock_ = *on != 0;
}

// Returns null instead of throwing. The bytes are left uninitialised, so the caller must fill or
// copy over all of them.
MemoryPool::Storage MemoryPool::new_storage(DWORD bytes) noexcept {
    try {
        return std::make_unique_for_overwrite<std::byte[]>(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void MemoryPool::fill(std::byte* p, size_t bytes, bool zero) {
    std::memset(p, zero ? 0 : kFreshFill, bytes);
}

// Takes no lock itself: the caller must hold mutex_, and the pointer lasts only until the block is
// released.
MemoryPool::Block* MemoryPool::find(HANDLE h) const {
    auto it = blocks_.find(h);
    return it == blocks_.end() ? nullptr : it->second.get();
}

HANDLE MemoryPool::allocate(UINT flags, DWORD bytes) {
    std::lock_guard guard(mutex_);
    // The fault switch comes first so that it counts every call, including those refused for their
    // size.
    if (alloc_fault_.fires() || bytes == 0 || !fits(used_ + bytes))
        return 0;
    try {
        auto block = std::make_unique<Block>();
        block->storage = new_storage(bytes);
        if (!block->storage)
            return 0;
        fill(block->storage.get(), bytes, (flags & kZeroInit) != 0);
        block->size = bytes;
        block->moveable = (flags & kMoveable) != 0;
        // The pointer given to the table stays right when the unique_ptr moves into the map,
        // because the block itself does not move.
        const HANDLE h = handles_.allocate(kind_, block.get());
        if (h == 0)
            return 0;
        try {
            blocks_.emplace(h, std::move(block));
        } catch (const std::bad_alloc&) {
            // Otherwise the table would keep a handle to a block that no longer exists.
            handles_.release(h);
            return 0;
        }
        // Counted only once nothing more can fail, so the early returns have nothing to undo.
        used_ += bytes;
        return h;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// On failure the block keeps its storage, size and contents.
bool MemoryPool::reallocate(HANDLE h, DWORD bytes, UINT flags) {
    std::lock_guard guard(mutex_);
    Block* b = find(h);
    if (b == nullptr || bytes == 0)
        return false;
    if (bytes == b->size)
        return true;
    // The old size is taken off first: with 90 bytes used, growing a block from 40 to 50 asks for
    // 100, not 140.
    if (bytes > b->size && !fits(used_ - b->size + bytes))
        return false;
    // kMoveable in the flags permits a move even for a fixed or locked block, and pointers taken
    // before then no longer lead to it.
    const bool may_move = (flags & kMoveable) != 0 || (b->moveable && b->locks == 0);
    if (!may_move && bytes > b->size)
        return false;
    if (!may_move) {
        // Shrinks in place: the pointers of the holders of locks stay valid.
        used_ -= b->size - bytes;
        b->size = bytes;
        return true;
    }
    Storage moved = new_storage(bytes);
    if (!moved)
        return false;
    // Growing from 10 to 16 copies 10 bytes and fills 6; shrinking to 4 copies 4 and fills none.
    const DWORD kept = std::min(bytes, b->size);
    std::memcpy(moved.get(), b->storage.get(), kept);
    fill(moved.get() + kept, bytes - kept, (flags & kZeroInit) != 0);
    b->storage = std::move(moved);
    used_ = used_ - b->size + bytes;
    b->size = bytes;
    return true;
}

// The lock count is not consulted: a locked block goes too, and pointers to it end here.
bool MemoryPool::release(HANDLE h) {
    std::lock_guard guard(mutex_);
    auto it = blocks_.find(h);
    if (it == blocks_.end())
        return false;
    used_ -= it->second->size;
    blocks_.erase(it);
    handles_.release(h);
    return true;
}

void* MemoryPool::lock(HANDLE h) {
    std::lock_guard guard(mutex_);
    // Asked before the handle is checked, so calls with an unknown handle count towards the nth as
    // well.
    const bool fault = lock_fault_.fires();
    Block* b = find(h);
    if (b == nullptr || fault || b->locks >= kMaxLocks)
        return nullptr;
    // Only the first lock may move the block, as later ones would pull it from under the pointers
    // already given out. If the move fails, the block stays unlocked and in place.
    if (move_on_lock_ && b->moveable && b->locks == 0) {
        // The old storage is freed only after the new one exists, so the
        // block always lands at another address.
        Storage moved = new_storage(b->size);
        if (!moved)
            return nullptr;
        std::memcpy(moved.get(), b->storage.get(), b->size);
        b->storage = std::move(moved);
    }
    ++b->locks;
    return b->storage.get();
}

bool MemoryPool::unlock(HANDLE h) {
    std::lock_guard guard(mutex_);
    Block* b = find(h);
    if (b == nullptr || b->locks == 0)
        return false;
    // After two locks the first unlock returns true and the second false.
    return --b->locks > 0;
}

DWORD MemoryPool::size(HANDLE h) const {
    std::lock_guard guard(mutex_);
    const Block* b = find(h);
    return b == nullptr ? 0 : b->size;
}

unsigned MemoryPool::lock_count(HANDLE h) const {
    std::lock_guard guard(mutex_);
    const Block* b = find(h);
    return b == nullptr ? 0 : b->locks;
}

bool MemoryPool::contains(HANDLE h) const {
    std::lock_guard guard(mutex_);
    return find(h) != nullptr;
}

DWORD MemoryPool::largest_free() const {
    std::lock_guard guard(mutex_);
    // set_budget can lower the budget below what is in use; the check then gives 0 where the
    // subtraction would go below zero.
    return used_ >= budget_ ? 0 : static_cast<DWORD>(budget_ - used_);
}

unsigned MemoryPool::block_count() const {
    std::lock_guard guard(mutex_);
    return static_cast<unsigned>(blocks_.size());
}

// Existing blocks are kept even when they exceed the new budget; it is applied to later requests.
void MemoryPool::set_budget(DWORD bytes) {
    std::lock_guard guard(mutex_);
    budget_ = bytes;
}

void MemoryPool::set_move_on_lock(bool on) {
    std::lock_guard guard(mutex_);
    move_on_lock_ = on;
}

// Replaces any countdown still running, including one armed from the environment.
void MemoryPool::fail_alloc(unsigned nth) {
    std::lock_guard guard(mutex_);
    alloc_fault_.arm(nth);
}

void MemoryPool::fail_lock(unsigned nth) {
    std::lock_guard guard(mutex_);
    lock_fault_.arm(nth);
}

} // namespace pix
