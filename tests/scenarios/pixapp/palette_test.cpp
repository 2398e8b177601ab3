// Minimising and restoring the main window swaps the palettes: the
// start-up palette while it is an icon, the shown image's palette and the
// black-and-white system colours when it comes back. The shut-down puts
// the start-up palette and system colours back whatever the session left.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/pxfrec.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "render/edit_img.h"
#include "session.h"

namespace {

// Clicks the main window's minimise box where the frame shows it.
bool ClickMinimiseBox() {
    RECT r;
    GetWindowRect(hMainWnd, &r);
    const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = r.right - 1; x > r.left; --x) {
        const LPARAM at = MAKELONG(x, y);
        if (static_cast<int16_t>(SendMessage(hMainWnd, WM_NCHITTEST, 0, at)) == HTREDUCE) {
            pixauto::click_screen(x, y);
            return true;
        }
    }
    return false;
}

// The first entries of a palette (all 256, or the eight of kind 3).
std::vector<BYTE> Head(const BYTE* pal, int16_t kind) {
    const size_t n = kind == VDEV_OTHER ? 24 : 768;
    return {pal, pal + n};
}

std::vector<BYTE> TmpPalBlock() {
    std::vector<BYTE> out;
    if (const auto* p = static_cast<const BYTE*>(GlobalLock(hTmpPal))) {
        out.assign(p, p + PAL_BYTES);
        GlobalUnlock(hTmpPal);
    }
    return out;
}

std::array<COLORREF, 13> AppColors() {
    std::array<COLORREF, 13> c{};
    std::memcpy(c.data(), app_colors, sizeof app_colors);
    return c;
}

struct SwapCase {
    const char* adapter;
    uint16_t image_class;
    const char* restored; // "image": the palette saved when minimised
};

class PaletteSwapTest : public SessionTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(PaletteSwapTest, MinimiseShowsTheStartUpPaletteAndRestoreTheImages) {
    const SwapCase& c = GetParam();
    UseAdapter(c.adapter);
    SetIni("scanr", "sdv", "testdrv.sdv");
    Palette startup{};
    BYTE startup_regs[8] = {};
    const Palette image = TestPalette();
    const BYTE image_regs[8] = {7, 6, 5, 4, 3, 2, 1, 0};
    ContinueAbout();
    Do("an image's palette on the display", [&] {
        startup = ReadPalette(V_DEVICE, startup_regs);
        LoadPalette(image, V_DEVICE, image_regs);
    });
    Do("minimise", [] { EXPECT_TRUE(ClickMinimiseBox()); });
    WaitFor("an icon", [] { return IsIconic(hMainWnd) != 0; });
    Do("the start-up palette", [&] {
        BYTE regs[8] = {};
        const Palette now = ReadPalette(V_DEVICE, regs);
        EXPECT_EQ(Head(now.data(), V_DEVICE), Head(startup.data(), V_DEVICE));
        if (V_DEVICE == VDEV_OTHER) {
            EXPECT_EQ(0, std::memcmp(regs, startup_regs, 8));
        } else {
            EXPECT_EQ(TmpPalBlock(), Head(image.data(), V_DEVICE));
        }
    });
    // Without an image the restored window keeps the start-up palette.
    Do("restore", [] { EXPECT_TRUE(pixauto::double_click(hMainWnd)); });
    WaitFor("restored", [] { return IsIconic(hMainWnd) == 0; });
    Do("still the start-up palette", [&] {
        EXPECT_EQ(Head(ReadPalette(V_DEVICE).data(), V_DEVICE), Head(startup.data(), V_DEVICE));
        EXPECT_NE(SysColors(), AppColors());
    });
    // With an image shown its palette comes back, and the black-and-white
    // system colours with it.
    Do("show an image and minimise", [&] {
        image_active = 1;
        ImgDescTable.image_class = c.image_class;
        LoadPalette(image, V_DEVICE, image_regs);
        EXPECT_TRUE(ClickMinimiseBox());
    });
    WaitFor("an icon", [] { return IsIconic(hMainWnd) != 0; });
    Do("restore", [] { EXPECT_TRUE(pixauto::double_click(hMainWnd)); });
    WaitFor("restored", [] { return IsIconic(hMainWnd) == 0; });
    Do("the image's palette", [&] {
        BYTE regs[8] = {};
        const Palette now = ReadPalette(V_DEVICE, regs);
        const std::string which = c.restored;
        if (which == "image") {
            EXPECT_EQ(Head(now.data(), V_DEVICE), Head(image.data(), V_DEVICE));
        } else {
            const BYTE* fixed = which == "Pal8" ? Pal8 : Palette8;
            EXPECT_EQ(Head(now.data(), V_DEVICE), Head(fixed, V_DEVICE));
            EXPECT_EQ(0, std::memcmp(regs, TempRegs, 8));
        }
        EXPECT_EQ(SysColors(), AppColors());
        image_active = 0;
    });
    Exit();
    const auto colours_before = SysColors(); // nothing has changed them yet
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());

    // Shut down: the start-up palette and the system colours are back.
    BYTE regs[8] = {};
    const Palette end = ReadPalette(V_DEVICE, regs);
    EXPECT_EQ(Head(end.data(), V_DEVICE), Head(startup.data(), V_DEVICE));
    EXPECT_EQ(SysColors(), colours_before);
}

INSTANTIATE_TEST_SUITE_P(Adapters, PaletteSwapTest,
                         ::testing::Values(SwapCase{"vga256", PXF_CLASS_COLOR, "image"},
                                           SwapCase{"8514", PXF_CLASS_COLOR, "image"},
                                           SwapCase{"ega16", PXF_CLASS_COLOR, "Palette8"},
                                           SwapCase{"ega16", PXF_CLASS_GRAY, "Pal8"}),
                         [](const ::testing::TestParamInfo<SwapCase>& info) {
                             return std::string("A") + info.param.adapter + "_" +
                                    info.param.restored;
                         });

} // namespace
