// The application's copy of the resource manager: the list stays linked in
// order whatever is freed, nothing is left behind by a failed allocation,
// and Implode returns every block.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixora/resman.h"
#include "pixplat/testing.h"
#include "testdir.h"

namespace {

struct Tracked {
    uint16_t pid;
    HGLOBAL memory;
    DWORD size;
};

// Walks the list from first to last, checking every back link, first, last
// and count on the way; returns the tracked blocks in list order.
std::vector<Tracked> Walk() {
    std::vector<Tracked> out;
    if (CList == nullptr) {
        ADD_FAILURE() << "no list";
        return out;
    }
    HGLOBAL prev = 0;
    HGLOBAL node = CList->first;
    while (node != 0 && out.size() <= CList->count) {
        auto* n = static_cast<RMNode*>(GlobalLock(node));
        if (n == nullptr) {
            ADD_FAILURE() << "node " << node << " cannot be locked";
            return out;
        }
        EXPECT_EQ(n->self, node);
        EXPECT_EQ(n->prev, prev) << "back link of node " << out.size();
        const HGLOBAL rec = n->resource;
        const HGLOBAL next = n->next;
        GlobalUnlock(node);

        auto* r = static_cast<RMResource*>(GlobalLock(rec));
        if (r == nullptr) {
            ADD_FAILURE() << "record " << rec << " cannot be locked";
            return out;
        }
        EXPECT_EQ(r->self, rec);
        EXPECT_EQ(r->kind, RM_KIND_GLOBAL);
        out.push_back({r->pid, r->memory, r->size});
        GlobalUnlock(rec);
        prev = node;
        node = next;
    }
    EXPECT_EQ(node, 0) << "list longer than its count";
    EXPECT_EQ(CList->last, prev);
    EXPECT_EQ(CList->count, out.size());
    return out;
}

std::vector<uint16_t> Pids(const std::vector<Tracked>& list) {
    std::vector<uint16_t> pids;
    for (const Tracked& t : list)
        pids.push_back(t.pid);
    return pids;
}

std::vector<HGLOBAL> Blocks(const std::vector<Tracked>& list) {
    std::vector<HGLOBAL> blocks;
    for (const Tracked& t : list)
        blocks.push_back(t.memory);
    return blocks;
}

// Every test starts with an empty list of its own and moves every unlocked
// block on its next lock, so a pointer kept past an unlock is caught.
class ResmanTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        PixTest_SetMoveOnLock(true);
        blocks_before_list_ = PixTest_GlobalBlockCount();
        ASSERT_NE(create_list(), nullptr);
    }
    void TearDown() override {
        PixTest_FailGlobalAlloc(0);
        PixTest_FailGlobalLock(0);
        Implode();
        EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_before_list_) << "blocks left behind";
        PixTest_SetMoveOnLock(false);
        TestDir::TearDown();
    }

    // Allocates one block per id, in order; returns their handles.
    static std::vector<HGLOBAL> AllocAll(const std::vector<uint16_t>& pids) {
        std::vector<HGLOBAL> blocks;
        for (uint16_t pid : pids) {
            HGLOBAL h = AllocResMem(pid, GHND, 16 + blocks.size());
            EXPECT_NE(h, 0) << "pid 0x" << std::hex << pid;
            blocks.push_back(h);
        }
        return blocks;
    }

    unsigned blocks_before_list_ = 0;
};

TEST_F(ResmanTest, AllocationIsTrackedZeroFilledWithItsSize) {
    HGLOBAL h = AllocResMem(0x301, GHND, 768);
    ASSERT_NE(h, 0);
    HGLOBAL nc = AllocNCResMem(0x102, GHND, 100);
    ASSERT_NE(nc, 0);

    std::vector<Tracked> list = Walk();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].pid, 0x301);
    EXPECT_EQ(list[0].memory, h);
    EXPECT_EQ(list[0].size, 768u);
    EXPECT_EQ(list[1].pid, 0x102);
    EXPECT_EQ(list[1].size, 100u);
    EXPECT_EQ(CList->self, hCList);

    auto* p = static_cast<const uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_GE(GlobalSize(h), 768u);
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(p[i], 0) << "byte " << i;
    GlobalUnlock(h);
    // The tracked block itself is not left locked.
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
}

TEST_F(ResmanTest, CleanProcResourceKeepsTheOthersLinkedInOrder) {
    struct Case {
        const char* name;
        std::vector<uint16_t> pids;
        uint16_t clean;
        std::vector<size_t> kept; // positions of the blocks that stay
    };
    const Case cases[] = {
        {"first node", {0x101, 0x104, 0x105}, 0x101, {1, 2}},
        {"middle node", {0x101, 0x104, 0x105}, 0x104, {0, 2}},
        {"last node", {0x101, 0x104, 0x105}, 0x105, {0, 1}},
        {"first, middle and last", {0x301, 0x104, 0x301, 0x105, 0x301}, 0x301, {1, 3}},
        {"adjacent nodes", {0x101, 0x901, 0x901, 0x105}, 0x901, {0, 3}},
        {"every node", {0x901, 0x901, 0x901}, 0x901, {}},
        {"id that owns nothing", {0x101, 0x104}, 0x999, {0, 1}},
        {"id that owns nothing, empty list", {}, 0x101, {}},
        // Entries 1 and 8 of the registry share 0x102: the optimised-gray
        // and the colour renderer's blocks go together.
        {"shared id 0x102", {0x102, 0x101, 0x102, 0x104}, 0x102, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Implode();
        ASSERT_NE(create_list(), nullptr);
        const unsigned empty = PixTest_GlobalBlockCount();
        const std::vector<HGLOBAL> blocks = AllocAll(c.pids);

        EXPECT_EQ(CleanProcResource(c.clean), 0);

        std::vector<HGLOBAL> expected;
        for (size_t i : c.kept)
            expected.push_back(blocks[i]);
        const std::vector<Tracked> list = Walk();
        EXPECT_EQ(Blocks(list), expected);
        if (expected.empty()) {
            EXPECT_EQ(CList->first, 0);
            EXPECT_EQ(CList->last, 0);
        }
        // Block, record and node of every cleaned block are gone.
        EXPECT_EQ(PixTest_GlobalBlockCount(), empty + 3 * c.kept.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            bool kept = false;
            for (size_t k : c.kept)
                kept = kept || k == i;
            if (!kept) {
                EXPECT_EQ(GlobalSize(blocks[i]), 0u) << "block " << i << " not freed";
            }
        }
        // The list goes on working after the cleanup.
        HGLOBAL more = AllocResMem(0x601, GHND, 8);
        EXPECT_NE(more, 0);
        EXPECT_EQ(Pids(Walk()).back(), 0x601);
    }
}

TEST_F(ResmanTest, FreeResMemFreesOnlyATrackedBlock) {
    const std::vector<HGLOBAL> blocks = AllocAll({0x102, 0x105, 0x106});
    HGLOBAL untracked = GlobalAlloc(GHND, 32);
    ASSERT_NE(untracked, 0);
    const unsigned before = PixTest_GlobalBlockCount();

    EXPECT_EQ(FreeResMem(untracked), 0);
    EXPECT_EQ(FreeResMem(0), 0);
    EXPECT_EQ(PixTest_GlobalBlockCount(), before);
    EXPECT_EQ(Blocks(Walk()), blocks);
    EXPECT_GE(GlobalSize(untracked), 32u);

    EXPECT_EQ(FreeResMem(blocks[1]), 1);
    EXPECT_EQ(Blocks(Walk()), (std::vector<HGLOBAL>{blocks[0], blocks[2]}));
    EXPECT_EQ(PixTest_GlobalBlockCount(), before - 3);
    EXPECT_EQ(FreeResMem(blocks[1]), 0) << "a block is freed once";

    EXPECT_EQ(FreeResMem(blocks[2]), 1);
    EXPECT_EQ(FreeResMem(blocks[0]), 1);
    EXPECT_TRUE(Walk().empty());
    EXPECT_EQ(CList->first, 0);
    EXPECT_EQ(CList->last, 0);
    GlobalFree(untracked);
}

TEST_F(ResmanTest, LockedBlockIsUnlockedAndFreed) {
    const unsigned empty = PixTest_GlobalBlockCount();
    HGLOBAL kept = AllocResMem(0x401, GHND, 64);
    HGLOBAL locked = AllocResMem(0x102, GHND, 64);
    HGLOBAL by_handle = AllocNCResMem(0x105, GHND, 64);
    ASSERT_NE(kept, 0);
    ASSERT_NE(locked, 0);
    ASSERT_NE(by_handle, 0);
    for (HGLOBAL h : {locked, by_handle}) {
        ASSERT_NE(GlobalLock(h), nullptr);
        ASSERT_NE(GlobalLock(h), nullptr);
        ASSERT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    }

    CleanProcResource(0x102);
    EXPECT_EQ(FreeResMem(by_handle), 1);

    EXPECT_EQ(GlobalSize(locked), 0u);
    EXPECT_EQ(GlobalSize(by_handle), 0u);
    EXPECT_EQ(Blocks(Walk()), std::vector<HGLOBAL>{kept});
    EXPECT_EQ(PixTest_GlobalBlockCount(), empty + 3);
}

TEST_F(ResmanTest, TooLargeAllocationLeavesNoRecord) {
    AllocAll({0x101});
    const unsigned before = PixTest_GlobalBlockCount();
    const DWORD largest = GlobalCompact(0xFFFFFFFFu);
    ASSERT_LT(largest, 0x80000000u);
    // The comparison is unsigned: sizes with the top bit set are too large,
    // not negative.
    for (DWORD size : {largest + 1, DWORD{0x80000000u}, DWORD{0xFFFFFFFFu}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(AllocResMem(0x104, GHND, size), 0);
        EXPECT_EQ(PixTest_GlobalBlockCount(), before);
        EXPECT_EQ(Pids(Walk()), std::vector<uint16_t>{0x101});
    }
}

// Makes each allocation, then each lock, inside one allocation fail in turn
// until the allocation gets through; every failed one must return 0 and
// leave the blocks and the list as they were.
TEST_F(ResmanTest, FaultInAllocationLeavesNothingBehind) {
    using AllocFn = HGLOBAL (*)(uint16_t, UINT, DWORD);
    struct Kind {
        const char* name;
        void (*fail)(unsigned);
        // Fault points an allocation must meet: the record, block and node
        // allocations; the record and node locks, and the old last node's
        // when the list is not empty.
        unsigned points_empty;
        unsigned points_one_node;
    };
    const Kind kinds[] = {
        {"GlobalAlloc", &PixTest_FailGlobalAlloc, 3, 3},
        {"GlobalLock", &PixTest_FailGlobalLock, 2, 3},
    };
    const std::pair<const char*, AllocFn> fns[] = {{"AllocResMem", &AllocResMem},
                                                   {"AllocNCResMem", &AllocNCResMem}};
    for (const Kind& kind : kinds) {
        for (const auto& [fn_name, fn] : fns) {
            for (bool empty_list : {true, false}) {
                SCOPED_TRACE(std::string(kind.name) + " in " + fn_name +
                             (empty_list ? ", empty list" : ", one node"));
                Implode();
                ASSERT_NE(create_list(), nullptr);
                if (!empty_list)
                    AllocAll({0x301});
                const std::vector<Tracked> list = Walk();
                const unsigned before = PixTest_GlobalBlockCount();

                unsigned failed = 0;
                HGLOBAL h = 0;
                for (unsigned nth = 1; nth < 20 && h == 0; ++nth) {
                    kind.fail(nth);
                    h = fn(0x104, GHND, 100);
                    kind.fail(0);
                    if (h != 0)
                        break;
                    ++failed;
                    ASSERT_EQ(PixTest_GlobalBlockCount(), before) << "fault " << nth;
                    ASSERT_EQ(Blocks(Walk()), Blocks(list)) << "fault " << nth;
                }
                ASSERT_NE(h, 0) << "never got through";
                EXPECT_GE(failed, empty_list ? kind.points_empty : kind.points_one_node);
                std::vector<HGLOBAL> expected = Blocks(list);
                expected.push_back(h);
                EXPECT_EQ(Blocks(Walk()), expected);
            }
        }
    }
}

TEST_F(ResmanTest, ImplodeFreesEveryBlockAndTheHeader) {
    HGLOBAL locked = AllocResMem(0xA01, GHND, 54);
    AllocAll({0x301, 0x301, 0x102, 0x901});
    ASSERT_NE(GlobalLock(locked), nullptr);

    Implode();
    EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_before_list_);
    EXPECT_EQ(CList, nullptr);
    EXPECT_EQ(hCList, 0);

    // Without a list nothing can be allocated or freed, and nothing breaks.
    EXPECT_EQ(AllocResMem(0x101, GHND, 16), 0);
    EXPECT_EQ(AllocNCResMem(0x101, GHND, 16), 0);
    EXPECT_EQ(FreeResMem(locked), 0);
    EXPECT_EQ(CleanProcResource(0x101), 0);
    Implode();
    EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_before_list_);

    ASSERT_NE(create_list(), nullptr);
    EXPECT_EQ(CList->count, 0);
    EXPECT_NE(AllocResMem(0x101, GHND, 16), 0);
}

TEST_F(ResmanTest, CreateListAgainKeepsTheTrackedBlocks) {
    RMListHdr* first = CList;
    const std::vector<HGLOBAL> blocks = AllocAll({0x201, 0x201});
    EXPECT_EQ(create_list(), first);
    EXPECT_EQ(Blocks(Walk()), blocks);
    // TearDown's Implode must still find both blocks.
}

TEST_F(ResmanTest, CreateListFailsCleanlyWithoutMemory) {
    Implode();
    const unsigned before = PixTest_GlobalBlockCount();
    PixTest_FailGlobalAlloc(1);
    EXPECT_EQ(create_list(), nullptr);
    PixTest_FailGlobalLock(1);
    EXPECT_EQ(create_list(), nullptr);
    EXPECT_EQ(PixTest_GlobalBlockCount(), before);
    EXPECT_EQ(CList, nullptr);
    ASSERT_NE(create_list(), nullptr);
}

TEST_F(ResmanTest, RegistryAndTraceSwitchesOfTheApplication) {
    rm_debug = 1;
    rm_display = 1;
    rm_all_pid = 1;
    Implode();
    ASSERT_NE(create_list(), nullptr);
    EXPECT_EQ(rm_debug, 0);
    EXPECT_EQ(rm_file, 0);
    EXPECT_EQ(rm_display, 0);
    EXPECT_EQ(rm_all_pid, 0);

    // The application registers all 33 entries, every one traced.
    for (int i = 0; i < RM_PID_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(pids[i], 0);
        ASSERT_NE(pid_names[i], nullptr);
        EXPECT_EQ(valid_pids[i], 1);
    }
    EXPECT_EQ(pids[1], 0x102);
    EXPECT_EQ(pids[8], 0x102);
    EXPECT_STREQ(pid_names[25], "ScanSetupDialog ");
    EXPECT_STREQ(pid_names[32], "SetSlowScan");

    // The trace stays off: a report shows nothing.
    PixTest_ClearTranscript();
    RM_Report(0x301, "palette");
    EXPECT_TRUE(PixTest_Transcript().empty());
}

TEST_F(ResmanTest, TraceToMessageBoxNamesTheOwner) {
    rm_debug = 1;
    rm_display = 1;
    PixTest_ClearTranscript();
    RM_Report(0x102, "width 200");
    RM_Report(0x7777, "unknown owner, not traced");
    const std::vector<std::string> lines = PixTest_Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("caption=\" Message \" text=\"RenderOptGray width 200\""),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("icon=information"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("modal=system"), std::string::npos) << lines[0];
    rm_debug = 0;
    rm_display = 0;
}

} // namespace
