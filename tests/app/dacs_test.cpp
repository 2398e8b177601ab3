// The display adapter's palette: what SetAllDacs loads, GetAllDacs reads
// back, on each adapter with its own access path; the two adapter tests.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "render/callafi.h"
#include "render/dacs.h"
#include "render/mode_tst.h"
#include "render/vid_tst.h"

namespace {

using Palette = std::array<BYTE, PAL_BYTES>;

// Every entry and component different, all within 0..63.
Palette test_palette() {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
        p[3 * i + 0] = BYTE(i & 63);
        p[3 * i + 1] = BYTE((i * 7 + 3) & 63);
        p[3 * i + 2] = BYTE((255 - i) & 63);
    }
    return p;
}

// The DAC as the video BIOS reads it: a path independent of GetAllDacs.
Palette bios_dac() {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
        PIXREGS in{}, out{};
        in.ax = 0x1015;
        in.bx = WORD(i);
        int86(0x10, &in, &out);
        p[3 * i + 0] = HIBYTE(out.dx);
        p[3 * i + 1] = HIBYTE(out.cx);
        p[3 * i + 2] = LOBYTE(out.cx);
    }
    return p;
}

struct Adapter {
    const char* name;
    int16_t kind;      // the display kind start-up finds on it
    int mode_256;      // TEST_256COLOR
    int has_interface; // test_8514 == 0
};

const Adapter kAdapters[] = {
    {"vga256", VDEV_VGA256, 1, 0},
    {"8514", VDEV_8514, 1, 1},
    {"ega16", VDEV_OTHER, 0, 0},
};

// Each case runs in a process of its own, so the adapter chosen here is
// the one the platform starts with.
class DacsTest : public ::testing::TestWithParam<Adapter> {
  protected:
    void SetUp() override {
        setenv("PIXORA_ADAPTER", GetParam().name, 1);
        setenv("PIXORA_SCREEN", "640x480", 1);
        setenv("PIXORA_DISPLAY", "headless", 1);
        AFI_PTR = 0;
    }
    int16_t kind() const { return GetParam().kind; }
    // What start-up does before it touches the palette.
    void detect() {
        if (kind() == VDEV_8514) {
            ASSERT_EQ(test_8514(), 0);
        }
    }
};

TEST_P(DacsTest, AdapterTestsTellTheAdaptersApart) {
    EXPECT_EQ(TEST_256COLOR(), GetParam().mode_256);
    EXPECT_EQ(test_8514(), GetParam().has_interface ? 0 : -1);
    EXPECT_EQ(AFI_PTR != 0, GetParam().has_interface != 0);
}

TEST_P(DacsTest, SetThenGetReturnsTheLoadedPalette) {
    ASSERT_NO_FATAL_FAILURE(detect());
    const Palette before = bios_dac();
    const Palette p = test_palette();
    const BYTE regs[PAL_REGS] = {7, 6, 5, 4, 3, 2, 1, 0};
    ASSERT_EQ(SetAllDacs(p.data(), kind(), regs), 0);

    Palette got{};
    BYTE got_regs[PAL_REGS] = {};
    ASSERT_EQ(GetAllDacs(got.data(), kind(), got_regs), 0);

    const Palette hw = bios_dac();
    // Kind 3 loads only the first eight entries; the rest stay as they were.
    const int loaded = kind() == VDEV_OTHER ? 8 : 256;
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        const Palette& expected = i < loaded ? p : before;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(got[3 * i + c], expected[3 * i + c]);
            EXPECT_EQ(hw[3 * i + c], expected[3 * i + c]);
        }
    }
    if (kind() == VDEV_OTHER) {
        EXPECT_EQ(std::memcmp(got_regs, regs, PAL_REGS), 0);
    }
}

// The prescan loads (i, i, i) for i up to 255 and relies on the hardware
// keeping the low 6 bits, whichever way the palette reaches it.
TEST_P(DacsTest, ValuesAbove63KeepTheirLow6Bits) {
    ASSERT_NO_FATAL_FAILURE(detect());
    Palette ramp{};
    for (int i = 0; i < 256; ++i)
        ramp[3 * i] = ramp[3 * i + 1] = ramp[3 * i + 2] = BYTE(i);
    const BYTE regs[PAL_REGS] = {0, 1, 2, 3, 4, 5, 6, 7};
    SetAllDacs(ramp.data(), kind(), regs);
    const Palette hw = bios_dac();
    const int loaded = kind() == VDEV_OTHER ? 8 : 256;
    for (int i = 0; i < loaded; ++i)
        EXPECT_EQ(hw[3 * i], i & 63) << i;
}

TEST_P(DacsTest, OtherKindsLeaveThePaletteAlone) {
    ASSERT_NO_FATAL_FAILURE(detect());
    const Palette before = bios_dac();
    const Palette p = test_palette();
    const BYTE regs[PAL_REGS] = {7, 6, 5, 4, 3, 2, 1, 0};
    for (int16_t other : {int16_t(0), int16_t(4), int16_t(-1)}) {
        SCOPED_TRACE(other);
        Palette buf;
        buf.fill(0xAA);
        BYTE buf_regs[PAL_REGS];
        std::memset(buf_regs, 0xAA, sizeof buf_regs);
        EXPECT_EQ(SetAllDacs(p.data(), other, regs), 0);
        EXPECT_EQ(GetAllDacs(buf.data(), other, buf_regs), 0);
        EXPECT_EQ(bios_dac(), before);
        EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](BYTE b) { return b == 0xAA; }));
        EXPECT_TRUE(std::all_of(buf_regs, buf_regs + PAL_REGS, [](BYTE b) { return b == 0xAA; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, DacsTest, ::testing::ValuesIn(kAdapters),
                         [](const auto& info) { return std::string(info.param.name); });

class Dacs8514Test : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("PIXORA_ADAPTER", "8514", 1);
        setenv("PIXORA_DISPLAY", "headless", 1);
        AFI_PTR = 0;
    }
};

// The interface takes each entry as red, blue, green, 0, each value moved
// to the top six bits of its byte.
TEST_F(Dacs8514Test, EntryFormHasBlueBeforeGreenTimesFour) {
    ASSERT_EQ(test_8514(), 0);
    const Palette p = test_palette();
    SetAllDacs(p.data(), VDEV_8514, nullptr);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(palette_8514[4 * i + 0], p[3 * i + 0] * 4);
        EXPECT_EQ(palette_8514[4 * i + 1], p[3 * i + 2] * 4);
        EXPECT_EQ(palette_8514[4 * i + 2], p[3 * i + 1] * 4);
        EXPECT_EQ(palette_8514[4 * i + 3], 0);
    }
}

// Without the interface's address nothing can be read: the caller's buffer
// must not receive whatever an earlier save left behind.
TEST_F(Dacs8514Test, ReadBeforeTheInterfaceIsFoundLeavesTheBuffer) {
    ASSERT_EQ(test_8514(), 0);
    Palette first{};
    GetAllDacs(first.data(), VDEV_8514, nullptr); // fills svpal_data
    AFI_PTR = 0;
    Palette buf;
    buf.fill(0x55);
    EXPECT_EQ(GetAllDacs(buf.data(), VDEV_8514, nullptr), 0);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](BYTE b) { return b == 0x55; }));
    const Palette p = test_palette();
    SetAllDacs(p.data(), VDEV_8514, nullptr);
    EXPECT_EQ(bios_dac(), first);
}

// Input status 1 shows its retrace bit changing on every read, so the
// status after a write tells whether the write's last read saw a retrace
// begin: then the next read finds the bit clear.
class DacsRetraceTest : public ::testing::TestWithParam<Adapter> {
  protected:
    void SetUp() override {
        setenv("PIXORA_ADAPTER", GetParam().name, 1);
        setenv("PIXORA_DISPLAY", "headless", 1);
    }
};

TEST_P(DacsRetraceTest, WritesStartAtARetrace) {
    const WORD status = WORD(PixPeekWord(MK_FARADDR(0x40, 0x63)) + 6);
    ASSERT_EQ(status, 0x3DA);
    const Palette p = test_palette();
    const BYTE regs[PAL_REGS] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (bool in_retrace : {false, true}) {
        SCOPED_TRACE(in_retrace ? "during a retrace" : "between retraces");
        while (((inp(status) & 0x08) != 0) != in_retrace) {
        }
        SetAllDacs(p.data(), GetParam().kind, regs);
        EXPECT_EQ(inp(status) & 0x08, 0);
    }
}

const Adapter kPortAdapters[] = {kAdapters[0], kAdapters[2]};
INSTANTIATE_TEST_SUITE_P(Adapters, DacsRetraceTest, ::testing::ValuesIn(kPortAdapters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
