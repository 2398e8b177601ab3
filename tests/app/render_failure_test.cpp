// Every allocation and lock of a render made to fail in turn: each failure
// is reported with one of the renderer's messages and ends with -1, files
// closed or open as the renderer promises and ScanState unlocked; a render
// that still succeeds writes the same file as without the fault; and every
// message of the renderer's memory failures is reached.
#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/render.h"
#include "render/rendg.h"
#include "render/rendog.h"
#include "render_fixture.h"

namespace {

using render_ref::Bytes;

struct SweepCase {
    const char* name;
    int16_t mode, dither;
    int (*renderer)(HFILE, HFILE);
    std::set<std::string> messages;
    // Messages after which both files are closed (the colour mapping pass).
    std::set<std::string> closing;
};

const std::set<std::string> kHistogram = {
    "render: Failed ScanState Lock",         "get_histogram FAILED ScanState Lock",
    "get_histogram FAILED Alloc hInBuf",     "get_histogram FAILED hInBuf LOCK",
    "init_histogram: Failed ScanState Lock", "init_histogram FAILED hWhist ALLOC ",
    "init_histogram FAILED hWhist LOCK ",    "init_histogram FAILED hBhist ALLOC ",
    "init_histogram FAILED hBhist LOCK ",    "init_histogram FAILED hBoxes ALLOC",
    "init_histogram FAILED hBoxes LOCK",     "Failed init_histogram",
    "render: Failed Colorcell Alloc",        "UpdatePXfFile: Failed ScanState Lock",
};

std::set<std::string> With(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

const std::set<std::string> kQuant = {"quant: Failed ScanState Lock", "quant FAILED hInBuf ALLOC",
                                      "quant FAILED hInBuf LOCK"};
const std::set<std::string> kQuantDither = {
    "quant dither: Failed ScanState Lock", "quant_dither FAILED errbuf ALLOC",
    "quant_dither FAILED errbuf LOCK", "quant_dither FAILED buffer ALLOC",
    "quant_dither FAILED buffer LOCK"};

// Shows a case by its name in test listings.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

const SweepCase kSweepCases[] = {
    {"Color", 0, 0, &RenderColor,
     With(With(kHistogram, kQuant),
          {"map_colortable FAILED ALLOC", "create_colorcell FAILED ALLOC"}),
     kQuant},
    {"ColorDithered", 0, 1, &RenderColor,
     With(With(kHistogram, kQuantDither), {"render: Failed Smallhist Alloc"}), kQuantDither},
    {"Gray",
     1,
     1,
     &RenderGray,
     {"render gray: Failed ScanState Lock", "render gray: FAILED err_buf ALLOC",
      "render gray: FAILED err_buf LOCK", "render gray: FAILED inline ALLOC",
      "render gray: FAILED inline LOCK", "UpdatePXfFile: Failed ScanState Lock"},
     {}},
    {"OptimisedGray",
     2,
     0,
     &RenderOptGray,
     {"render opgray: Failed ScanState Lock", "render opgray: FAIL hOpGrayBuf ALLOC",
      "render opgray: FAIL hOpGrayBuf LOCK", "UpdatePXfFile: Failed ScanState Lock"},
     {}},
};

class RenderFailure : public RenderTest, public ::testing::WithParamInterface<SweepCase> {
  protected:
    void WriteScan(int16_t mode) {
        Bytes img;
        for (int i = 0; i < 5 * 4; ++i)
            img.insert(img.end(), {static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 40),
                                   static_cast<uint8_t>(255 - i * 9)});
        if (mode == 1)
            img.resize(5 * 4);
        WriteRaw(mode, 5, 4, 16, img);
    }
};

// After a run with the nth call set to fail: true when the fault is still
// waiting, that is the run made fewer than n calls and the sweep is done.
bool FaultStillArmed(bool lock, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        if (lock) {
            if (GlobalLock(hScanState) == nullptr)
                return true;
            GlobalUnlock(hScanState);
        } else {
            const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1);
            if (h == 0)
                return true;
            GlobalFree(h);
        }
    }
    return false;
}

TEST_P(RenderFailure, EveryMemoryFault) {
    const SweepCase& c = GetParam();
    WriteScan(c.mode);
    ASSERT_EQ(Render(c.renderer, c.mode, c.dither, 16), 0);
    const Bytes good = Output();

    std::set<std::string> seen;
    for (void (*fault)(unsigned) : {&PixTest_FailGlobalAlloc, &PixTest_FailGlobalLock}) {
        const bool lock = fault == &PixTest_FailGlobalLock;
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE((lock ? "lock " : "allocation ") + std::to_string(n));
            ASSERT_TRUE(Prepare(c.mode, c.dither, 16));
            PixTest_ClearTranscript();
            fault(n);
            const int result = c.renderer(out_, in_);
            const bool done = FaultStillArmed(lock, n);
            fault(0);
            const std::vector<std::string> shown = Messages();
            const auto [out_open, in_open] = CloseBoth();
            ASSERT_EQ(GlobalFlags(hScanState) & GMEM_LOCKCOUNT, 0u);
            // A lock that fails inside the resource manager's own walk
            // leaves blocks behind; every run starts from a fresh list so
            // that each makes the same calls.
            Implode();
            ASSERT_NE(create_list(), nullptr);
            hScanState = AllocResMem(0xA01, GHND, SCAN_STATE_SIZE);
            ASSERT_NE(hScanState, 0);
            if (result == 0) {
                // A fault the render can do without changes nothing.
                ASSERT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
                ASSERT_EQ(Output(), good);
                if (done)
                    break;
                continue;
            }
            ASSERT_FALSE(done);
            ASSERT_EQ(result, -1);
            ASSERT_FALSE(shown.empty());
            for (const std::string& text : shown) {
                ASSERT_TRUE(c.messages.count(text)) << "unexpected message " << text;
                seen.insert(text);
            }
            const bool closing = std::any_of(
                shown.begin(), shown.end(), [&](const auto& t) { return c.closing.count(t) != 0; });
            const bool finishing = shown.back() == "UpdatePXfFile: Failed ScanState Lock";
            EXPECT_EQ(out_open, !closing) << shown.back();
            // The colour render closes its input once the file is
            // finished or the mapping pass failed; the others leave it.
            EXPECT_EQ(in_open, !closing && !(finishing && c.mode == 0)) << shown.back();
        }
    }
    EXPECT_EQ(seen, c.messages);
}

INSTANTIATE_TEST_SUITE_P(, RenderFailure, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
