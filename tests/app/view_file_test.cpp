// The view window and the file it shows: files that cannot be shown,
// files short of their pixels, the palettes and system colours it loads
// and gives back, and the ways it goes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pxf_testing.h"
#include "view_fixture.h"

namespace {

using pxf_layout::put16;
using pxf_layout::put32;
using view_test::Bytes;
using view_test::ColourImage;
using view_test::GrayImage;
using view_test::Image;
using view_test::kDataOffsetAt;
using view_test::kHeightAt;
using view_test::kPalOffsetAt;
using view_test::kWidthAt;

// ---- Files that cannot be shown -----------------------------------------

struct BadFileCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
    std::vector<std::string> messages; // in order
};

class ViewBadFileTest : public ViewTest, public ::testing::WithParamInterface<BadFileCase> {};

// A clear message and no view; the display keeps its palette.
TEST_P(ViewBadFileTest, RefusedWithAMessageAndNoView) {
    const BadFileCase& c = GetParam();
    Bytes file = view_test::FileBytes(ColourImage(50, 40));
    c.spoil(file);
    Write("bad.pxf", file);
    const Bytes dac_before = Dac();

    EXPECT_EQ(Show("bad.pxf"), -1);
    EXPECT_EQ(GetWindow(hMainWnd, GW_CHILD), 0);
    EXPECT_EQ(image_active, 0);
    EXPECT_EQ(Dac(), dac_before);
    std::vector<std::string> shown;
    for (const std::string& line : PixTest_Transcript())
        if (line.rfind("msgbox ", 0) == 0)
            shown.push_back(line);
    ASSERT_EQ(shown.size(), c.messages.size()) << ::testing::PrintToString(shown);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], InfoBoxLine(" Message ", c.messages[i]));
}

constexpr size_t kFileSize = 960 + 50 * 40;

INSTANTIATE_TEST_SUITE_P(
    Files, ViewBadFileTest,
    ::testing::Values(
        BadFileCase{"ZeroWidth",
                    [](Bytes& b) { put16(b, kWidthAt, 0); },
                    {"Image size 0 x 40 cannot be shown"}},
        BadFileCase{"ZeroHeight",
                    [](Bytes& b) { put16(b, kHeightAt, 0); },
                    {"Image size 50 x 0 cannot be shown"}},
        BadFileCase{"WiderThanAStrip",
                    [](Bytes& b) { put16(b, kWidthAt, 20481); },
                    {"Image width 20481 over 20480 cannot be shown"}},
        BadFileCase{"PaletteOffsetPastTheEnd",
                    [](Bytes& b) { put32(b, kPalOffsetAt, kFileSize + 1); },
                    {"Palette offset " + std::to_string(kFileSize + 1) + " past end of file"}},
        BadFileCase{"PaletteOffsetBeyondAnyFile",
                    [](Bytes& b) { put32(b, kPalOffsetAt, 0xFFFFFF00u); },
                    {"Palette offset 4294967040 past end of file"}},
        BadFileCase{"DataOffsetPastTheEnd",
                    [](Bytes& b) { put32(b, kDataOffsetAt, kFileSize + 1); },
                    {"Image data offset " + std::to_string(kFileSize + 1) + " past end of file"}},
        BadFileCase{"DataOffsetBeyondAnyFile",
                    [](Bytes& b) { put32(b, kDataOffsetAt, 0x80000000u); },
                    {"Image data offset 2147483648 past end of file"}},
        BadFileCase{
            "PaletteCutShort", [](Bytes& b) { b.resize(192 + 700); }, {"Palette read failed"}},
        BadFileCase{"NotAPxfFile",
                    [](Bytes& b) { b[0] = 'p'; },
                    {"Not a PXf image file", "FAILED Read PXf Hdr"}},
        BadFileCase{"HeaderCutShort", [](Bytes& b) { b.resize(100); }, {"FAILED Read PXf Hdr"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Files short of their pixels ------------------------------------------

// 40 whole lines and 17 pixels of a 150 x 100 image: the second strip of
// 30 lines gets 1517 of its 4500 bytes.
constexpr size_t kPixelsKept = 40 * 150 + 17;

Bytes CutFile(const Image& im) {
    Bytes file = view_test::FileBytes(im);
    file.resize(960 + kPixelsKept);
    return file;
}

// Missing pixels show as index 0 (black), not as what the strip before
// left in the buffer; no message.
TEST_F(ViewTest, ShortFileShowsMissingPixelsBlack) {
    const Image im = ColourImage(150, 100);
    Write("short.pxf", CutFile(im));
    ASSERT_EQ(Show("short.pxf"), 0);
    EXPECT_FALSE(AnyBox());
    ExpectClientShows(
        [&](int x, int y) { return size_t(y) * im.width + x < kPixelsKept ? im.at(x, y) : 0; });
}

class View16FileTest : public ViewTest {
  protected:
    std::string Adapter() const override { return "ega16"; }
};

// On the 16-colour display the short read is reported with the count got
// and the count asked, once for the view (the box over the view makes it
// paint again), and the strip is drawn with black for what is missing.
TEST_F(View16FileTest, ShortFileReportedOnceAndDrawnAnyway) {
    PalMethod = 0;
    const Image im = ColourImage(150, 100);
    Write("short.pxf", CutFile(im));
    ASSERT_EQ(Show("short.pxf"), 0);
    EXPECT_TRUE(pixauto::pump_until_idle());
    EXPECT_EQ(BoxesWith("count( 1517) != (4500)"), 1);
    InvalidateRect(hWnd_ViewWnd, nullptr, FALSE);
    EXPECT_TRUE(pixauto::pump_until_idle());
    EXPECT_EQ(BoxesWith("count( 1517) != (4500)"), 1);
    ExpectClientShows([&](int x, int y) {
        if (size_t(y) * im.width + x >= kPixelsKept)
            return 0;
        const uint8_t* c = &im.palette[3 * im.at(x, y)];
        return (c[0] >= 32) << 2 | (c[1] >= 32) << 1 | (c[2] >= 32);
    });
}

// ---- Palettes, system colours and the view's end ---------------------------

struct CloseCase {
    const char* name;
    UINT msg;
    WPARAM wp;
};

class ViewCloseTest : public ViewTest,
                      public ::testing::WithParamInterface<std::tuple<const char*, CloseCase>> {
  protected:
    std::string Adapter() const override { return std::get<0>(GetParam()); }
};

// Shown: the image's palette (or eight colours) and the black-and-white
// system colours. Closed: the main window's Close command destroys the
// view, the file is closed, the start-up palette is back in the hardware
// and read back into hTmpPal, the system colours are the saved ones.
TEST_P(ViewCloseTest, CloseGivesTheDisplayBack) {
    const CloseCase& c = std::get<1>(GetParam());
    ASSERT_EQ(Show(GrayImage(100, 60, 256)), 0);
    for (int i = 0; i < SYS_COLOR_COUNT; ++i)
        EXPECT_EQ(GetSysColor(i), app_colors[i]) << i;
    EXPECT_NE(Dac(), Block(hPrePal));
    const HFILE shown = f_image;
    const HWND view = hWnd_ViewWnd;
    close_commands_ = 0;

    SendMessage(view, c.msg, c.wp, 0);
    pixauto::pump_until_idle();
    EXPECT_EQ(close_commands_, 1);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(_llseek(shown, 0, 0), -1) << "the file is still open";
    EXPECT_EQ(Dac(), Block(hPrePal));
    EXPECT_EQ(Block(hTmpPal), Dac());
    if (V_DEVICE == VDEV_OTHER) {
        EXPECT_EQ(PaletteRegisters(), Bytes(PreRegs, PreRegs + 8));
    }
    for (int i = 0; i < SYS_COLOR_COUNT; ++i)
        EXPECT_EQ(GetSysColor(i), sys_colors[i]) << i;
    EXPECT_EQ(IsLongGray, 0);
    EXPECT_EQ(image_active, 0);
    EXPECT_EQ(bSaveEnabled, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ViewCloseTest,
    ::testing::Combine(::testing::Values("vga256", "8514", "ega16"),
                       ::testing::Values(CloseCase{"CloseMessage", WM_CLOSE, 0},
                                         CloseCase{"SystemMenuClose", WM_SYSCOMMAND, SC_CLOSE})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// Showing another image replaces the view: one view, the first file
// closed, the second image's palette loaded.
TEST_F(ViewTest, SecondImageReplacesTheFirst) {
    ASSERT_EQ(Show(GrayImage(100, 60, 256)), 0);
    const HFILE first = f_image;
    EXPECT_EQ(IsLongGray, 1);
    const Image second = ColourImage(70, 50);
    Write("second.pxf", second);
    ASSERT_EQ(Show("second.pxf"), 0);
    EXPECT_EQ(_llseek(first, 0, 0), -1) << "the first file is still open";
    int views = 0;
    for (HWND w = GetWindow(hMainWnd, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT))
        ++views;
    EXPECT_EQ(views, 1);
    EXPECT_EQ(IsLongGray, 0);
    EXPECT_EQ(Dac(), second.palette);
    for (int i = 0; i < SYS_COLOR_COUNT; ++i)
        EXPECT_EQ(GetSysColor(i), app_colors[i]) << i;
    ExpectClientShows([&](int x, int y) { return second.at(x, y); });
}

// A paint whose strip buffers cannot be had ends the view and gives the
// display back; nothing of the paint is left behind.
TEST_F(ViewTest, PaintWithoutStripBuffersEndsTheView) {
    ASSERT_EQ(Show(ColourImage(90, 60)), 0);
    const unsigned blocks = PixTest_GlobalBlockCount();
    PixTest_ClearTranscript();
    PixTest_FailGlobalAlloc(1);
    InvalidateRect(hWnd_ViewWnd, nullptr, FALSE);
    pixauto::pump_until_idle();
    EXPECT_EQ(BoxesWith("Allocation of Global Mem Failed"), 1);
    EXPECT_EQ(GetWindow(hMainWnd, GW_CHILD), 0);
    EXPECT_EQ(image_active, 0);
    EXPECT_EQ(Dac(), Block(hPrePal));
    EXPECT_EQ(PixTest_GlobalBlockCount(), blocks);
}

} // namespace
