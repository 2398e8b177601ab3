// A module's own icon pictures: drawn pixel for pixel in black and white
// (the picture's colours as a halftone of their lightness), transparent
// where the picture says so, and a picture that its module got wrong falls
// back to the built-in one instead of being read past its end.
#include <gtest/gtest.h>

#include "display_support.h"
#include "pixplat/api.h"

namespace {

const char* const kIconRows[] = {"Xr  ", "gb..", "  oX"};
const PixPicture kIcon{4, 3, 0, 0, kIconRows};
const char* const kShortRows[] = {"Xr", "gb"}; // narrower than the width says
const PixPicture kShort{4, 2, 0, 0, kShortRows};
// 4 x 4 blocks of one colour each: gray, yellow, blue, red.
const char* const kBlockRows[] = {"....yyyybbbbrrrr", "....yyyybbbbrrrr", "....yyyybbbbrrrr",
                                  "....yyyybbbbrrrr"};
const PixPicture kBlocks{16, 4, 0, 0, kBlockRows};

const PixResource kResources[] = {
    {"ICON", "good", &kIcon, sizeof kIcon},
    {"ICON", "short", &kShort, sizeof kShort},
    {"ICON", "tiny", &kIcon, 3}, // not a whole picture record
    {"ICON", "blocks", &kBlocks, sizeof kBlocks},
};
const PixModuleInfo kModule{"PICTEST", nullptr, 0, nullptr, 0, kResources, 4};

class PictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        use_display("vga256");
        module_ = PixRegisterExecutable(&kModule);
        ASSERT_NE(module_, 0);
    }
    HINSTANCE module_ = 0;
};

TEST_F(PictureTest, ModuleIconIsDrawnFromItsPicture) {
    ScreenDC dc;
    const RECT all{0, 0, 64, 64};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    const COLORREF under = GetPixel(dc, 2, 0);
    HICON icon = LoadIcon(module_, "good");
    ASSERT_NE(icon, 0);
    ASSERT_TRUE(DrawIcon(dc, 10, 20, icon));

    struct Case {
        int x, y;
        COLORREF expected;
    };
    const Case cases[] = {
        {0, 0, RGB(0, 0, 0)},
        {1, 0, RGB(0, 0, 0)}, // red: darker than the threshold there
        {2, 2, RGB(255, 255, 255)},
        {3, 2, RGB(0, 0, 0)},
        {2, 0, under},
        {3, 0, under}, // transparent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GetPixel(dc, 10 + c.x, 20 + c.y), c.expected);
    }
}

// Each colour is a halftone with as many white pixels in a 4 x 4 block as
// its lightness calls for, in black and white only: the two entries that no
// image's palette changes.
TEST_F(PictureTest, ColoursAreHalftonesOfBlackAndWhite) {
    ScreenDC dc;
    HICON icon = LoadIcon(module_, "blocks");
    ASSERT_NE(icon, 0);
    ASSERT_TRUE(DrawIcon(dc, 8, 8, icon));
    struct Block {
        const char* colour;
        int whites; // of 16
    };
    const Block blocks[] = {{"gray", 8}, {"yellow", 14}, {"blue", 2}, {"red", 5}};
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(blocks[b].colour);
        int whites = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const COLORREF c = GetPixel(dc, 8 + 4 * b + x, 8 + y);
                EXPECT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << x << "," << y;
                whites += c == RGB(255, 255, 255);
            }
        EXPECT_EQ(whites, blocks[b].whites);
    }
}

TEST_F(PictureTest, UnusablePicturesFallBackToTheBuiltInIcon) {
    for (const char* name : {"short", "tiny"}) {
        SCOPED_TRACE(name);
        ScreenDC dc;
        HICON icon = LoadIcon(module_, name);
        ASSERT_NE(icon, 0);
        ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
        // The built-in picture is a framed 32 x 32 box.
        EXPECT_EQ(GetPixel(dc, 31, 31), RGB(0, 0, 0));
    }
}

} // namespace
