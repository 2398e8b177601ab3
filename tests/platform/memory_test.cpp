// Global and local memory: blocks, lock counts, zero fill, the budget, the
// fault switches, the move-on-lock mode and invalid handles.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "pixplat/testing.h"

namespace {

// 64 << 20 is 67108864 bytes.
constexpr DWORD kDefaultGlobalBudget = 64u << 20;
// 64 << 10 is 65536 bytes.
constexpr DWORD kDefaultLocalBudget = 64u << 10;
// The byte that fills new storage when no zero fill was asked for, so that code relying on zeros
// shows up.
constexpr BYTE kFreshFill = 0xCD;

// Puts the test switches back, so that the cases also pass when run in one
// process.
class MemoryTest : public ::testing::Test {
  protected:
    // A count of 0 switches a fault off. The local budget needs no reset, because the tests change
    // it only through the environment of a child process.
    void TearDown() override {
        PixTest_FailGlobalAlloc(0);
        PixTest_FailGlobalLock(0);
        PixTest_FailLocalAlloc(0);
        PixTest_FailLocalLock(0);
        PixTest_SetMoveOnLock(false);
        PixTest_SetGlobalBudget(kDefaultGlobalBudget);
    }
};

// The calls that global and local memory have in common.
struct Pool {
    // Shown in the test names and in failure messages.
    const char* name;
    UINT moveable;
    UINT zeroinit;
    HANDLE (*alloc)(UINT, DWORD);
    HANDLE (*free)(HANDLE);
    void* (*lock)(HANDLE);
    BOOL (*unlock)(HANDLE);
    DWORD (*size)(HANDLE);
    // The largest block that could still be allocated, in bytes.
    DWORD (*largest_free)();
    unsigned (*blocks)();
    // Arms a fault: the n-th call from now on fails, once, and 0 disarms it. fail_lock does the
    // same for locks.
    void (*fail_alloc)(unsigned);
    void (*fail_lock)(unsigned);
};

// The entries are matched to the fields of Pool by position. Several neighbours have the same
// type, such as the two flags and the two fault switches, so a swapped pair would still compile.
const Pool kGlobal = {
    "Global",
    GMEM_MOVEABLE,
    GMEM_ZEROINIT,
    GlobalAlloc,
    GlobalFree,
    GlobalLock,
    GlobalUnlock,
    GlobalSize,
    [] { return GlobalCompact(0xFFFFFFFFu); },
    PixTest_GlobalBlockCount,
    PixTest_FailGlobalAlloc,
    PixTest_FailGlobalLock,
};

// The local heap is asked for at most 0xFFFF bytes, and the braces widen the answer to DWORD
// without allowing a narrowing conversion.
const Pool kLocal = {
    "Local",
    LMEM_MOVEABLE,
    LMEM_ZEROINIT,
    LocalAlloc,
    LocalFree,
    LocalLock,
    LocalUnlock,
    LocalSize,
    [] { return DWORD{LocalCompact(0xFFFFu)}; },
    PixTest_LocalBlockCount,
    PixTest_FailLocalAlloc,
    PixTest_FailLocalLock,
};

// GoogleTest finds this by its name and argument type. Without it a failing case would print the
// bytes of the structure.
void PrintTo(const Pool& p, std::ostream* os) {
    *os << p.name;
}

// Takes the clean-up from MemoryTest and adds the parameter, which is why it uses
// WithParamInterface and not TestWithParam, which would bring in a second Test base.
class MemoryPoolTest : public MemoryTest, public ::testing::WithParamInterface<Pool> {
  protected:
    const Pool& pool() const { return GetParam(); }
};

// True for a length of 0, so a caller must make sure there is something to compare.
bool all_bytes_are(const void* p, size_t n, BYTE value) {
    const auto* b = static_cast<const BYTE*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != value)
            return false;
    return true;
}

// Follows one block through its whole life. Unlock tells whether the block is still locked
// afterwards, and free gives 0 on success and the handle itself on failure.
TEST_P(MemoryPoolTest, AllocLockUnlockFree) {
    const unsigned before = pool().blocks();
    HANDLE h = pool().alloc(pool().moveable | pool().zeroinit, 100);
    ASSERT_NE(h, 0);
    // Handles lie between 32 and 32767. InvalidHandlesAreRefused tries the values just outside.
    EXPECT_GE(h, 32);
    EXPECT_LE(h, 32767);
    EXPECT_EQ(pool().size(h), 100u);
    EXPECT_EQ(pool().blocks(), before + 1);

    // Two locks need two unlocks: the first returns TRUE with one lock left, the second FALSE. A
    // third also returns FALSE and must not take the count below zero.
    auto* p = static_cast<BYTE*>(pool().lock(h));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, 100);
    EXPECT_EQ(pool().lock(h), p) << "a second lock of a locked block gives the same pointer";
    EXPECT_TRUE(pool().unlock(h)) << "still locked once";
    EXPECT_FALSE(pool().unlock(h));
    EXPECT_FALSE(pool().unlock(h)) << "an unlocked block stays unlocked";

    // The pointer is fetched again, since the old one is not to be used after the last unlock. The
    // contents must have survived.
    p = static_cast<BYTE*>(pool().lock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_bytes_are(p, 100, 0x5A));
    EXPECT_FALSE(pool().unlock(h));

    EXPECT_EQ(pool().free(h), 0);
    EXPECT_EQ(pool().blocks(), before);
    EXPECT_EQ(pool().size(h), 0u);
    EXPECT_EQ(pool().lock(h), nullptr);
    EXPECT_EQ(pool().free(h), h) << "a freed handle is no block any more";
}

// More blocks come and go than there are handles.
TEST_P(MemoryPoolTest, FreedHandlesAreGivenBack) {
    // The range from 32 to 32767 holds 32736 handles, so 40000 rounds must fail unless freed ones
    // are used again.
    for (int i = 0; i < 40000; ++i) {
        HANDLE h = pool().alloc(pool().moveable, 4);
        ASSERT_NE(h, 0) << "allocation " << i;
        ASSERT_EQ(pool().free(h), 0);
    }
}

// Covers movable and fixed blocks, each with and without the zero fill.
TEST_P(MemoryPoolTest, ZeroInitIsHonouredAndOtherBlocksAreNotZero) {
    struct Case {
        UINT flags;
        bool zero;
    };
    const Case cases[] = {
        {pool().moveable | pool().zeroinit, true},
        {pool().zeroinit, true},
        {pool().moveable, false},
        {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags);
        HANDLE h = pool().alloc(c.flags, 64);
        ASSERT_NE(h, 0);
        void* p = pool().lock(h);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(all_bytes_are(p, 64, c.zero ? 0 : kFreshFill));
        pool().unlock(h);
        pool().free(h);
    }
}

// A refused request must not leave an entry in the block count either.
TEST_P(MemoryPoolTest, SizeZeroIsRefused) {
    const unsigned before = pool().blocks();
    EXPECT_EQ(pool().alloc(pool().moveable | pool().zeroinit, 0), 0);
    EXPECT_EQ(pool().blocks(), before);
}

// The block is locked twice when it is freed. Neither lock holds it back, and its bytes return to
// the budget.
TEST_P(MemoryPoolTest, FreeingALockedBlockFreesIt) {
    const unsigned before = pool().blocks();
    const DWORD free_before = pool().largest_free();
    HANDLE h = pool().alloc(pool().moveable, 16);
    ASSERT_NE(pool().lock(h), nullptr);
    ASSERT_NE(pool().lock(h), nullptr);
    EXPECT_EQ(pool().free(h), 0);
    EXPECT_EQ(pool().blocks(), before);
    EXPECT_EQ(pool().largest_free(), free_before);
    // The locks went with the block, so there is nothing left to unlock.
    EXPECT_FALSE(pool().unlock(h));
}

// Counts the budget to the byte: a block costs exactly the size asked for, with nothing added for
// management.
TEST_P(MemoryPoolTest, BudgetIsExhaustedAndGivenBack) {
    // Only the global pool is made smaller, to 1048576 bytes, so that the test need not fill the
    // large default. The total has to be read after this.
    if (pool().alloc == kGlobal.alloc)
        PixTest_SetGlobalBudget(1u << 20);
    const DWORD total = pool().largest_free();
    ASSERT_GT(total, 1000u);

    HANDLE a = pool().alloc(pool().moveable, 1000);
    ASSERT_NE(a, 0);
    EXPECT_EQ(pool().largest_free(), total - 1000);
    // With a total of 65536, for example, 64536 bytes are left after the first block. A request
    // for 64537 is refused and one for 64536 fits.
    EXPECT_EQ(pool().alloc(pool().moveable, total - 999), 0) << "one byte too many";
    HANDLE b = pool().alloc(pool().moveable | pool().zeroinit, total - 1000);
    ASSERT_NE(b, 0) << "exactly the rest fits";
    EXPECT_EQ(pool().largest_free(), 0u);
    EXPECT_EQ(pool().alloc(pool().moveable, 1), 0);

    // What is left free does not depend on the order in which the blocks are given back.
    pool().free(a);
    EXPECT_EQ(pool().largest_free(), 1000u);
    pool().free(b);
    EXPECT_EQ(pool().largest_free(), total);
}

// Makes one call more than the fault needs. For nth 3 the calls 1, 2 and 4 succeed and only the
// third gives 0.
TEST_P(MemoryPoolTest, AllocFaultFiresOnceOnTheNthCall) {
    for (unsigned nth : {1u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "nth " << nth);
        pool().fail_alloc(nth);
        std::vector<HANDLE> got;
        for (unsigned call = 1; call <= nth + 1; ++call)
            got.push_back(pool().alloc(pool().moveable, 8));
        // The results are judged after all calls are made. Freeing the 0 of the failed call does
        // nothing.
        for (unsigned call = 1; call <= nth + 1; ++call) {
            EXPECT_EQ(got[call - 1] == 0, call == nth) << "call " << call;
            pool().free(got[call - 1]);
        }
    }
    // Arms the fault and takes it back before any allocation, so both calls below must succeed.
    pool().fail_alloc(2);
    pool().fail_alloc(0);
    HANDLE a = pool().alloc(pool().moveable, 8);
    HANDLE b = pool().alloc(pool().moveable, 8);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0) << "0 switches the fault off";
    pool().free(a);
    pool().free(b);
}

// Had the failed lock been counted, the first unlock would return TRUE with one lock still open.
TEST_P(MemoryPoolTest, LockFaultFailsOnceAndKeepsTheLockCount) {
    HANDLE h = pool().alloc(pool().moveable, 8);
    ASSERT_NE(h, 0);
    pool().fail_lock(2);
    ASSERT_NE(pool().lock(h), nullptr);
    EXPECT_EQ(pool().lock(h), nullptr) << "the second lock fails";
    EXPECT_FALSE(pool().unlock(h)) << "the failed lock did not count";
    EXPECT_NE(pool().lock(h), nullptr) << "the fault fires once";
    EXPECT_FALSE(pool().unlock(h));
    pool().free(h);
}

// The mode brings out code that keeps a pointer past its unlock. Three kinds of block are tried:
// movable, fixed, and movable with the mode off.
TEST_P(MemoryPoolTest, MoveOnLockMovesUnlockedMovableBlocks) {
    PixTest_SetMoveOnLock(true);
    HANDLE h = pool().alloc(pool().moveable, 256);
    auto* p = static_cast<BYTE*>(pool().lock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 256; ++i)
        p[i] = static_cast<BYTE>(i);
    // Kept as a number, because the pointer itself is no longer valid to use once the block has
    // moved.
    const auto first = reinterpret_cast<uintptr_t>(p);
    EXPECT_EQ(pool().lock(h), p) << "a locked block stays where it is";
    pool().unlock(h);
    // The second unlock brings the count to 0. Only from then on may the block move.
    pool().unlock(h);

    p = static_cast<BYTE*>(pool().lock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(reinterpret_cast<uintptr_t>(p), first) << "the next lock moves the block";
    // The contents have to move along. Each byte holds its own index, so a shifted or partial copy
    // is noticed at the first wrong byte.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(p[i], static_cast<BYTE>(i)) << "byte " << i;
    pool().unlock(h);
    pool().free(h);

    HANDLE fixed = pool().alloc(0, 16);
    void* q = pool().lock(fixed);
    pool().unlock(fixed);
    EXPECT_EQ(pool().lock(fixed), q) << "a fixed block never moves";
    pool().unlock(fixed);
    pool().free(fixed);

    PixTest_SetMoveOnLock(false);
    HANDLE still = pool().alloc(pool().moveable, 16);
    q = pool().lock(still);
    pool().unlock(still);
    EXPECT_EQ(pool().lock(still), q) << "without the mode a block stays put";
    pool().unlock(still);
    pool().free(still);
}

INSTANTIATE_TEST_SUITE_P(MemoryPools, MemoryPoolTest, ::testing::Values(kGlobal, kLocal),
                         [](const auto& info) { return std::string(info.param.name); });

// The lock count takes one byte of the flags. Lock 256 is refused, and the count stays at 255
// where it would otherwise turn to 0.
TEST_F(MemoryTest, GlobalFlagsCountLocksUpToOneByte) {
    HANDLE h = GlobalAlloc(GHND, 8);
    for (UINT n = 1; n <= 255; ++n) {
        ASSERT_NE(GlobalLock(h), nullptr);
        ASSERT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, n);
    }
    EXPECT_EQ(GlobalLock(h), nullptr) << "the count would wrap";
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 255u);
    // 254 unlocks leave one lock, and the one after the loop releases it. The flags are then 0, so
    // they do not show the allocation flags of the block.
    for (UINT n = 254; n > 0; --n)
        ASSERT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFlags(h), 0u);
    GlobalFree(h);
}

// 5000 less 1200 in use leaves 3800, whatever size GlobalCompact is asked for.
TEST_F(MemoryTest, GetFreeSpaceAndGlobalCompactAgree) {
    PixTest_SetGlobalBudget(5000);
    HANDLE h = GlobalAlloc(GHND, 1200);
    EXPECT_EQ(GlobalCompact(0), 3800u);
    EXPECT_EQ(GlobalCompact(0xFFFFFFFFu), 3800u);
    EXPECT_EQ(GetFreeSpace(0), 3800u);
    // 1000 less 1200 would wrap around to a huge unsigned number. The free space stops at 0
    // instead.
    PixTest_SetGlobalBudget(1000);
    EXPECT_EQ(GetFreeSpace(0), 0u) << "a budget below what is in use leaves nothing free";
    GlobalFree(h);
}

// Handles that are no live block of the kind asked for are refused and
// change nothing, neither the block named by them in another pool nor any
// other block.
TEST_F(MemoryTest, InvalidHandlesAreRefused) {
    HGLOBAL global = GlobalAlloc(GHND, 32);
    HLOCAL local = LocalAlloc(LHND, 32);
    HGLOBAL freed = GlobalAlloc(GHND, 32);
    ASSERT_NE(global, 0);
    ASSERT_NE(local, 0);
    // Both live blocks are locked once, so that a call reaching the wrong block would show in its
    // lock count at the end.
    ASSERT_NE(GlobalLock(global), nullptr);
    ASSERT_NE(LocalLock(local), nullptr);
    // Nothing is allocated between this and the end of the cases, so the freed handle cannot pass
    // to a new block in the meantime.
    GlobalFree(freed);
    const unsigned globals = PixTest_GlobalBlockCount();
    const unsigned locals = PixTest_LocalBlockCount();

    struct Case {
        const char* what;
        HANDLE h;
        bool as_global;
    };
    // 31 and 32768 are the nearest values outside the range. The handles of the other pool lie
    // inside it but must not be taken for blocks of this one.
    const Case cases[] = {
        {"none", 0, true},
        {"below the range", 31, true},
        {"above the range", 32768, true},
        {"largest value", 0xFFFF, true},
        {"freed", freed, true},
        {"local as global", local, true},
        {"none", 0, false},
        {"global as local", global, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as_global) {
            // A refused free hands the handle back. For the case with handle 0 this is 0, the same
            // value that a successful free returns.
            EXPECT_EQ(GlobalFree(c.h), c.h);
            EXPECT_EQ(GlobalLock(c.h), nullptr);
            EXPECT_FALSE(GlobalUnlock(c.h));
            EXPECT_EQ(GlobalSize(c.h), 0u);
            EXPECT_EQ(GlobalFlags(c.h), 0u);
            EXPECT_EQ(GlobalReAlloc(c.h, 64, GMEM_MOVEABLE), 0);
            EXPECT_EQ(GlobalReAlloc(c.h, 0, GMEM_MODIFY), 0);
        } else {
            EXPECT_EQ(LocalFree(c.h), c.h);
            EXPECT_EQ(LocalLock(c.h), nullptr);
            EXPECT_FALSE(LocalUnlock(c.h));
            EXPECT_EQ(LocalSize(c.h), 0u);
        }
    }
    EXPECT_EQ(PixTest_GlobalBlockCount(), globals);
    EXPECT_EQ(PixTest_LocalBlockCount(), locals);
    // One lock still, as before the cases.
    EXPECT_EQ(GlobalFlags(global), 1u);
    EXPECT_EQ(GlobalSize(global), 32u);
    EXPECT_EQ(LocalSize(local), 32u);
    EXPECT_FALSE(LocalUnlock(local)) << "the local block was locked once";
    EXPECT_EQ(GlobalFree(global), 0);
    EXPECT_EQ(LocalFree(local), 0);
}

// GlobalReAlloc: the handle and the contents stay; the growing part is
// zeroed with GMEM_ZEROINIT; a block that would have to move while locked
// or fixed grows only with GMEM_MOVEABLE.
TEST_F(MemoryTest, GlobalReAllocKeepsHandleAndContents) {
    // ok tells whether the handle comes back. When it is false, the block must be just as it was
    // before the call.
    struct Case {
        const char* what;
        UINT alloc_flags;
        bool locked;
        DWORD new_size;
        UINT flags;
        bool ok;
    };
    const Case cases[] = {
        {"grow, zero-filled", GMEM_MOVEABLE, false, 200, GHND, true},
        {"grow, not zero-filled", GMEM_MOVEABLE, false, 200, GMEM_MOVEABLE, true},
        {"grow without flags", GMEM_MOVEABLE, false, 200, 0, true},
        {"shrink", GMEM_MOVEABLE, false, 40, 0, true},
        {"same size", GMEM_MOVEABLE, true, 100, 0, true},
        {"grow locked", GMEM_MOVEABLE, true, 200, GMEM_ZEROINIT, false},
        {"grow locked, may move", GMEM_MOVEABLE, true, 200, GHND, true},
        {"shrink locked", GMEM_MOVEABLE, true, 40, 0, true},
        {"grow fixed", GMEM_FIXED, false, 200, GMEM_ZEROINIT, false},
        {"grow fixed, may move", GMEM_FIXED, false, 200, GHND, true},
        {"size 0", GMEM_MOVEABLE, false, 0, GHND, false},
        {"beyond the budget", GMEM_MOVEABLE, false, 5000, GHND, false},
    };
    // Small enough that the last case, 5000 bytes, cannot fit, while the others have plenty of
    // room.
    PixTest_SetGlobalBudget(4096);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HGLOBAL h = GlobalAlloc(c.alloc_flags, 100);
        ASSERT_NE(h, 0);
        // The pattern runs from 1 to 100. It holds neither 0 nor the fresh fill, so old contents
        // cannot be mistaken for either kind of filling.
        auto* p = static_cast<BYTE*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 100; ++i)
            p[i] = static_cast<BYTE>(i + 1);
        if (!c.locked)
            GlobalUnlock(h);

        const HGLOBAL got = GlobalReAlloc(h, c.new_size, c.flags);
        EXPECT_EQ(got, c.ok ? h : 0);
        // A failed call leaves the old 100 bytes. The budget has to agree: 3896 are free after
        // growing to 200, 3996 after a failure.
        const DWORD size = c.ok ? c.new_size : 100;
        EXPECT_EQ(GlobalSize(h), size);
        EXPECT_EQ(GlobalCompact(0), 4096 - size);
        EXPECT_EQ(GlobalFlags(h), c.locked ? 1u : 0u);

        // Locked again even in the cases that never unlocked, because a locked block that was
        // allowed to move may have a new address.
        p = static_cast<BYTE*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        // Growing keeps all 100 old bytes, shrinking to 40 keeps the first 40.
        const DWORD kept = size < 100 ? size : 100;
        for (DWORD i = 0; i < kept; ++i)
            ASSERT_EQ(p[i], static_cast<BYTE>(i + 1)) << "byte " << i;
        // Only the part from byte 100 on is new, so the fill asked for applies there and not to
        // the old contents.
        if (size > 100) {
            const BYTE fill = (c.flags & GMEM_ZEROINIT) ? 0 : kFreshFill;
            EXPECT_TRUE(all_bytes_are(p + 100, size - 100, fill));
        }
        EXPECT_EQ(GlobalFree(h), 0);
    }
}

// With GMEM_MODIFY the size is ignored. The same 0 without that flag is the refused "size 0" case
// above.
TEST_F(MemoryTest, GlobalReAllocModifyKeepsTheBlock) {
    HGLOBAL h = GlobalAlloc(GHND, 100);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 100u);
    GlobalFree(h);
}

// Several threads allocating, filling and freeing at once: every block
// keeps its own contents and nothing is left behind.
TEST_F(MemoryTest, ThreadsShareThePools) {
    // With this mode on, the second lock in each round moves the block while the other threads are
    // allocating and freeing.
    PixTest_SetMoveOnLock(true);
    const unsigned before = PixTest_GlobalBlockCount();
    std::vector<std::thread> threads;
    // One counter for each thread, so no two threads write to the same element. They are read only
    // after the threads are joined.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
                auto* p = static_cast<BYTE*>(GlobalLock(h));
                if (p == nullptr) {
                    ++failures[t];
                    continue;
                }
                // Each thread writes its own number, so storage handed to two threads at once
                // would show a foreign byte.
                std::memset(p, t, 64);
                GlobalUnlock(h);
                p = static_cast<BYTE*>(GlobalLock(h));
                if (p == nullptr || !all_bytes_are(p, 64, static_cast<BYTE>(t)))
                    ++failures[t];
                GlobalFree(h);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    EXPECT_EQ(PixTest_GlobalBlockCount(), before);
}

// The settings of the environment are read when memory is first used, so
// each case runs in a process of its own.
struct EnvCase {
    // Becomes part of the test name, so it may hold only letters and digits.
    const char* name;
    const char* var; // null: nothing set
    const char* value;
    // Runs in the child process after the variable is set, and tells whether the setting took
    // effect.
    bool (*holds)();
};

// Passes the result through, so that a check can return it directly. The number goes to stderr,
// where GoogleTest shows it if the child ends with the wrong code.
bool report(bool ok, const char* what, unsigned long got) {
    if (!ok)
        std::fprintf(stderr, "%s: got %lu\n", what, got);
    return ok;
}

// Holds only before anything is allocated, when the free space is the whole budget.
bool global_budget_is(DWORD bytes) {
    return report(GlobalCompact(0) == bytes, "global budget", GlobalCompact(0));
}

bool local_budget_is(DWORD bytes) {
    return report(LocalCompact(0) == bytes, "local budget", LocalCompact(0));
}

// The second of three calls fails.
template <class Call> bool second_call_fails(Call call) {
    // The three declarators are evaluated from left to right, so a, b and c are the calls in
    // order.
    const bool a = call(), b = call(), c = call();
    // Packs the results into decimal digits: 101 is the outcome wanted, 111 means that no call
    // failed.
    return report(a && !b && c, "calls 1, 2, 3 succeeded", a * 100 + b * 10 + c);
}

// Both locks must succeed as well as differ, since a failed one gives 0 and would otherwise pass
// for a move.
bool moves_on_lock() {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    const auto first = reinterpret_cast<uintptr_t>(GlobalLock(h));
    GlobalUnlock(h);
    const auto second = reinterpret_cast<uintptr_t>(GlobalLock(h));
    return report(first != 0 && second != 0 && first != second, "moved", first != second);
}

// Text after the digits, zero, a negative number and 4294967296, one more than a DWORD can hold,
// are not accepted, and the default stays in force.
const EnvCase kEnvCases[] = {
    {"Defaults", nullptr, nullptr,
     [] { return global_budget_is(kDefaultGlobalBudget) && local_budget_is(kDefaultLocalBudget); }},
    {"GlobalBudget", "PIXORA_GLOBAL_BUDGET", "123456", [] { return global_budget_is(123456); }},
    {"GlobalBudgetNotANumber", "PIXORA_GLOBAL_BUDGET", "12k",
     [] { return global_budget_is(kDefaultGlobalBudget); }},
    {"GlobalBudgetZero", "PIXORA_GLOBAL_BUDGET", "0",
     [] { return global_budget_is(kDefaultGlobalBudget); }},
    {"GlobalBudgetTooLarge", "PIXORA_GLOBAL_BUDGET", "4294967296",
     [] { return global_budget_is(kDefaultGlobalBudget); }},
    {"LocalBudget", "PIXORA_LOCAL_BUDGET", "2048", [] { return local_budget_is(2048); }},
    {"LocalBudgetNegative", "PIXORA_LOCAL_BUDGET", "-5",
     [] { return local_budget_is(kDefaultLocalBudget); }},
    {"FailGlobalAlloc", "PIXORA_FAIL_GLOBAL_ALLOC", "2",
     [] { return second_call_fails([] { return GlobalAlloc(GHND, 8) != 0; }); }},
    {"FailLocalAlloc", "PIXORA_FAIL_LOCAL_ALLOC", "2",
     [] { return second_call_fails([] { return LocalAlloc(LHND, 8) != 0; }); }},
    {"FailGlobalLock", "PIXORA_FAIL_GLOBAL_LOCK", "2",
     [] {
         // Allocated before the counted calls. Only locks count towards this fault.
         HGLOBAL h = GlobalAlloc(GHND, 8);
         return second_call_fails([h] { return GlobalLock(h) != nullptr; });
     }},
    {"FailLocalLock", "PIXORA_FAIL_LOCAL_LOCK", "2",
     [] {
         HLOCAL h = LocalAlloc(LHND, 8);
         return second_call_fails([h] { return LocalLock(h) != nullptr; });
     }},
    {"MoveOnLock", "PIXORA_MOVE_ON_LOCK", "1", moves_on_lock},
};

void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoryEnvTest : public ::testing::TestWithParam<EnvCase> {};

// Each case sets its variable in a child process and judges it by the exit code, 0 when the check
// holds.
TEST_P(MemoryEnvTest, IsReadAtStartUp) {
    // This style starts the test program afresh for the child. A plain fork would copy a process
    // in which memory may already have been used and the settings already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const EnvCase& c = GetParam();
    // The variable is set before the check makes its first memory call, and only in the child, so
    // the environment of the other cases stays as it was.
    EXPECT_EXIT(
        {
            if (c.var != nullptr)
                setenv(c.var, c.value, 1);
            std::exit(c.holds() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(MemorySettings, MemoryEnvTest, ::testing::ValuesIn(kEnvCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__)
#define PIX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The query stands in an #if of its own, because a compiler without __has_feature could not parse
// it in the same condition as the defined() test.
#define PIX_TEST_ASAN 1
#endif
#endif

#ifdef PIX_TEST_ASAN
// A pointer kept past its unlock points into freed storage once the block
// has moved.
TEST_F(MemoryTest, StalePointerIsCaughtUnderAddressSanitizer) {
    // The write happens in a child process, which the sanitizer ends with its report. volatile
    // keeps the compiler from dropping a store whose value is never read.
    EXPECT_DEATH(
        {
            PixTest_SetMoveOnLock(true);
            HGLOBAL h = GlobalAlloc(GHND, 64);
            volatile BYTE* stale = static_cast<BYTE*>(GlobalLock(h));
            GlobalUnlock(h);
            GlobalLock(h);
            stale[0] = 1;
        },
        "heap-use-after-free");
}
#endif

} // namespace
