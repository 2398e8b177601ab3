// Local memory: the same model as global memory in a pool of its own, 64 KiB
// by default or PIXORA_LOCAL_BUDGET bytes.
#include "kernel/memory_pools.h"
#include "pixplat/kernel.h"

static_assert(LMEM_MOVEABLE == pix::MemoryPool::kMoveable);
static_assert(LMEM_ZEROINIT == pix::MemoryPool::kZeroInit);

namespace pix {

MemoryPool& local_pool() {
    static MemoryPool pool({
        .kind = HandleKind::Local,
        .default_budget = 64u << 10,
        .budget_env = "PIXORA_LOCAL_BUDGET",
        .fail_alloc_env = "PIXORA_FAIL_LOCAL_ALLOC",
        .fail_lock_env = "PIXORA_FAIL_LOCAL_LOCK",
        .move_on_lock_env = "PIXORA_MOVE_ON_LOCK",
    });
    return pool;
}

} // namespace pix

using pix::local_pool;

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return local_pool().allocate(flags, bytes);
}

HLOCAL LocalFree(HLOCAL mem) {
    return local_pool().release(mem) ? 0 : mem;
}

void* LocalLock(HLOCAL mem) {
    return local_pool().lock(mem);
}

BOOL LocalUnlock(HLOCAL mem) {
    return local_pool().unlock(mem) ? TRUE : FALSE;
}

UINT LocalSize(HLOCAL mem) {
    return local_pool().size(mem);
}

UINT LocalCompact(UINT /*min_free*/) {
    return local_pool().largest_free();
}
