// Global memory: the global pool, 64 MiB by default or PIXORA_GLOBAL_BUDGET
// bytes.
#include "kernel/memory_pools.h"
#include "pixplat/kernel.h"

// The API flags go to the pool untranslated, so the values on both sides must agree.
static_assert(GMEM_MOVEABLE == pix::MemoryPool::kMoveable);
static_assert(GMEM_ZEROINIT == pix::MemoryPool::kZeroInit);
static_assert(GMEM_LOCKCOUNT == pix::MemoryPool::kMaxLocks);

namespace pix {

// Built on first use, which is also when the environment variables are read; later changes to them
// have no effect.
MemoryPool& global_pool() {
    static MemoryPool pool({
        .kind = HandleKind::Global,
        .default_budget = 64u << 20,
        .budget_env = "PIXORA_GLOBAL_BUDGET",
        .fail_alloc_env = "PIXORA_FAIL_GLOBAL_ALLOC",
        .fail_lock_env = "PIXORA_FAIL_GLOBAL_LOCK",
        .move_on_lock_env = "PIXORA_MOVE_ON_LOCK",
    });
    return pool;
}

} // namespace pix

using pix::global_pool;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return global_pool().allocate(flags, bytes);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    // Discarding is not modelled, so changing a block's attributes leaves
    // everything as it was.
    if (flags & GMEM_MODIFY)
        return global_pool().contains(mem) ? mem : 0;
    // A successful resize keeps the handle, even when the storage moves.
    return global_pool().reallocate(mem, bytes, flags) ? mem : 0;
}

// Success is 0; a handle the pool does not know comes back unchanged.
HGLOBAL GlobalFree(HGLOBAL mem) {
    return global_pool().release(mem) ? 0 : mem;
}

void* GlobalLock(HGLOBAL mem) {
    return global_pool().lock(mem);
}

// TRUE means locks remain, so the last unlock returns FALSE.
BOOL GlobalUnlock(HGLOBAL mem) {
    return global_pool().unlock(mem) ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL mem) {
    return global_pool().size(mem);
}

UINT GlobalFlags(HGLOBAL mem) {
    return global_pool().lock_count(mem) & GMEM_LOCKCOUNT;
}

// Nothing is moved or compacted: the answer is the budget still unused, the same as GetFreeSpace
// gives.
DWORD GlobalCompact(DWORD /*min_free*/) {
    return global_pool().largest_free();
}

DWORD GetFreeSpace(UINT /*flags*/) {
    return global_pool().largest_free();
}
