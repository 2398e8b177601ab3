// The test hooks of global and local memory.
#include "kernel/memory_pools.h"
#include "pixplat/testing.h"

using pix::global_pool;
using pix::local_pool;

// The global and local pools each hold their own fault switches, so a failure armed here leaves
// local allocations as they were.
void PixTest_FailGlobalAlloc(unsigned nth) {
    global_pool().fail_alloc(nth);
}
void PixTest_FailGlobalLock(unsigned nth) {
    global_pool().fail_lock(nth);
}
void PixTest_FailLocalAlloc(unsigned nth) {
    local_pool().fail_alloc(nth);
}
void PixTest_FailLocalLock(unsigned nth) {
    local_pool().fail_lock(nth);
}

// One switch sets both pools, one after the other.
void PixTest_SetMoveOnLock(bool on) {
    global_pool().set_move_on_lock(on);
    local_pool().set_move_on_lock(on);
}

// Limits the sum of global block sizes only; the local pool keeps its budget.
void PixTest_SetGlobalBudget(DWORD bytes) {
    global_pool().set_budget(bytes);
}
unsigned PixTest_GlobalBlockCount(void) {
    return global_pool().block_count();
}
unsigned PixTest_LocalBlockCount(void) {
    return local_pool().block_count();
}
