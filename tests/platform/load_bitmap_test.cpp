// LoadBitmap: a module's "BITMAP" resource drawn from its text picture in
// the static colours, on the 256-colour and the 16-colour layout; missing
// or broken pictures give no bitmap.
#include <string>

#include <gtest/gtest.h>

#include "display_support.h"
#include "pixplat/api.h"

namespace {

const char* const kRows[] = {"Xorgbycm. "};
const PixPicture kPicture{10, 1, 0, 0, kRows};
const char* const kShortRows[] = {"Xo", "X"}; // second row shorter than the width
const PixPicture kShort{2, 2, 0, 0, kShortRows};

const PixResource kResources[] = {
    {"BITMAP", "Strip", &kPicture, sizeof kPicture},
    {"BITMAP", "short", &kShort, sizeof kShort},
    {"BITMAP", "tiny", &kPicture, 4},
    {"ICON", "NotABitmap", &kPicture, sizeof kPicture},
};
const PixModuleInfo kModule{"BMPTEST", nullptr, 0, nullptr, 0, kResources, 4};

class LoadBitmapTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        use_display(GetParam());
        module_ = PixRegisterExecutable(&kModule);
        ASSERT_NE(module_, 0);
    }
    HINSTANCE module_ = 0;
};

// What the screen shows for a colour filled in the ordinary way.
COLORREF filled(HDC dc, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT r{100, 100, 101, 101};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    return GetPixel(dc, 100, 100);
}

TEST_P(LoadBitmapTest, PictureCharactersBecomeStaticColours) {
    HBITMAP bm = LoadBitmap(module_, "strip"); // names match without regard to case
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_GT(GetObject(bm, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 1);

    ScreenDC screen;
    BitmapDC mem(bm);
    ASSERT_TRUE(BitBlt(screen, 0, 0, 10, 1, mem, 0, 0, SRCCOPY));
    const COLORREF expected[] = {
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 0, 0),   RGB(0, 255, 0),
        RGB(0, 0, 255),     RGB(255, 255, 0),   RGB(0, 255, 255), RGB(255, 0, 255),
        RGB(128, 128, 128), RGB(255, 255, 255), // a blank is white
    };
    for (int x = 0; x < 10; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(GetPixel(screen, x, 0), filled(screen, expected[x]));
    }
}

TEST_P(LoadBitmapTest, MissingOrBrokenPicturesGiveNoBitmap) {
    for (const char* name : {"short", "tiny", "NotABitmap", "absent"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadBitmap(module_, name), 0);
    }
    EXPECT_EQ(LoadBitmap(module_, nullptr), 0);
    EXPECT_EQ(LoadBitmap(0, "Strip"), 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, LoadBitmapTest, ::testing::Values("vga256", "ega16"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
