// The application's resources as the platform loads them: the main menu,
// the about box, the icon, cursor and background bitmap, and the ruler
// bitmaps with their scales at 25 pixels per inch.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "pixplat/testing.h"
#include "res/res_data.h"
#include "res/rule.h"

namespace {

// Tests in this fixture look up their resources through hInst and release the menu, dialog, brush
// or device context they made before they end.
class ResourcesTest : public AppTest {};

// Returns an empty string when the lookup writes nothing, because the buffer starts zeroed. Texts
// longer than 63 characters would be cut, as the size passed includes the terminator. The by
// argument decides whether item is a position or a command number.
std::string menu_text(HMENU menu, UINT item, UINT by) {
    char buf[64] = {};
    GetMenuString(menu, item, buf, sizeof buf, by);
    return buf;
}

TEST_F(ResourcesTest, MainMenuHasTheFileItemsInOrderAndState) {
    HMENU menu = LoadMenu(hInst, "Pixora");
    ASSERT_NE(menu, 0);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(menu_text(menu, 0, MF_BYPOSITION), "&File");
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, 0);

    struct Item {
        const char* text; // null: a separator
        UINT id;
        bool grayed;
    };
    // Separators take up positions too, so the index in this table is the position in the menu:
    // Exit is at 7, after two separators. A new item must be inserted here at its real place.
    const Item items[] = {
        {"&Open", 201, false}, {"&Close", 202, true},
        {"&Save", 203, true},  {"Save &As", 204, true},
        {nullptr, 0, false},   {"Sca&n", 209, false},
        {nullptr, 0, false},   {"E&xit", 222, false},
        {nullptr, 0, false},   {"A&bout Pixora 100", 100, false},
    };
    // Asserted before the loop, so that each position read below exists in both the menu and the
    // table.
    ASSERT_EQ(GetMenuItemCount(file), int(std::size(items)));
    for (UINT pos = 0; pos < std::size(items); ++pos) {
        const Item& it = items[pos];
        SCOPED_TRACE(pos);
        const UINT state = GetMenuState(file, pos, MF_BYPOSITION);
        if (it.text == nullptr) {
            EXPECT_NE(state & MF_SEPARATOR, 0u);
            continue;
        }
        EXPECT_EQ(menu_text(file, pos, MF_BYPOSITION), it.text);
        // An enabled text item has none of these three bits set. A grayed one must have MF_GRAYED
        // alone, so MF_DISABLED in addition would fail; other state bits are ignored.
        EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR), it.grayed ? MF_GRAYED : 0u);
        // Found by its command number, as the main window enables and grays it.
        EXPECT_EQ(GetMenuState(menu, it.id, MF_BYCOMMAND), state);
    }
    // The menu was never attached to a window, so nothing else would free it. The File popup goes
    // with it.
    DestroyMenu(menu);
}

// TRUE for WM_INITDIALOG lets the dialog manager place the focus. FALSE for the rest leaves the
// message to the default dialog handling, which is what answers DM_GETDEFID in the test below.
BOOL about_proc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::string window_text(HWND wnd) {
    char buf[128] = {};
    GetWindowText(wnd, buf, sizeof buf);
    return buf;
}

TEST_F(ResourcesTest, AboutBoxHasItsControlsInsideIt) {
    // A modeless dialog returns at once with its controls created, so they can be examined without
    // a message loop.
    HWND dlg = CreateDialog(hInst, "ABOUTBOX", 0, about_proc);
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(window_text(dlg), " Pixora 100 ");

    HWND cont = GetDlgItem(dlg, 1);
    ASSERT_NE(cont, 0);
    EXPECT_EQ(window_text(cont), "&Continue");
    EXPECT_EQ(GetWindowLong(cont, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // The reply carries the button's id in the low word and a flag in the high word, hence LOWORD.
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), 1);
    EXPECT_NE(GetDlgItem(dlg, 11), 0);

    RECT client{};
    GetClientRect(dlg, &client);
    HWND version = 0, icon = 0;
    std::vector<RECT> placed;
    // Goes through the dialog's direct children in sibling order. The version text and the icon
    // are picked out on the way, and each control's placement is checked in the same pass.
    for (HWND c = GetWindow(dlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG style = GetWindowLong(c, GWL_STYLE);
        if (window_text(c) == "Version 1.0 01/24/90")
            version = c;
        // The low style bits mean something else for a button, so the button with id 1 is ruled
        // out before they are compared with SS_ICON.
        if (GetDlgCtrlID(c) != 1 && (style & SS_TYPEMASK) == SS_ICON)
            icon = c;
        RECT r{};
        GetWindowRect(c, &r);
        // GetWindowRect answers in screen coordinates, while the client rectangle starts at 0,0.
        // Both corners are converted so that the bounds and overlap checks work in one system.
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(dlg, &tl);
        ScreenToClient(dlg, &br);
        SCOPED_TRACE(window_text(c));
        EXPECT_GE(tl.x, 0);
        EXPECT_GE(tl.y, 0);
        EXPECT_LE(br.x, client.right);
        EXPECT_LE(br.y, client.bottom);
        // Comparing with the controls already placed covers each pair once. Right and bottom edges
        // are exclusive, so controls may touch: one ending at x 40 does not overlap one starting
        // at x 40.
        for (const RECT& o : placed)
            EXPECT_TRUE(br.x <= o.left || tl.x >= o.right || br.y <= o.top || tl.y >= o.bottom)
                << "overlaps another control";
        placed.push_back(RECT{tl.x, tl.y, br.x, br.y});
    }
    ASSERT_NE(version, 0);
    EXPECT_EQ(GetWindowLong(version, GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    ASSERT_NE(icon, 0);
    // The text of the icon control is the name of the icon resource it shows.
    EXPECT_EQ(window_text(icon), "pxricon");
    DestroyWindow(dlg);
}

// The pictures are checked the way the platform reads them: a row shorter
// than the width or a character it does not know makes it fall back to a
// built-in picture or white.
TEST_F(ResourcesTest, PicturesAreWholeAndUseKnownCharacters) {
    // The chars field lists the characters accepted for that picture. The icon and cursor may
    // contain a space, the brush bitmap may not.
    struct Case {
        const char* type;
        const char* name;
        const char* chars;
    };
    const Case cases[] = {
        {"ICON", "pxricon", " Xorgbycm."},
        {"CURSOR", "pxrcursor", " Xo"},
        {"BITMAP", "pxrBrush", "Xorgbycm."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixResource* res = PixFindResource(hInst, c.type, c.name);
        ASSERT_NE(res, nullptr);
        // The size must match before the data is read as a PixPicture.
        ASSERT_EQ(res->size, sizeof(PixPicture));
        const auto* p = static_cast<const PixPicture*>(res->data);
        ASSERT_GT(p->width, 0);
        ASSERT_LE(p->width, PIX_PICTURE_MAX);
        ASSERT_GT(p->height, 0);
        ASSERT_LE(p->height, PIX_PICTURE_MAX);
        EXPECT_LT(p->hot_x, p->width);
        EXPECT_LT(p->hot_y, p->height);
        for (int y = 0; y < p->height; ++y) {
            SCOPED_TRACE(y);
            ASSERT_NE(p->rows[y], nullptr);
            // The two checks complement each other: the length catches a short or long row, and
            // strspn stops at the first character outside the set, so it equals the length only if
            // every character is accepted.
            EXPECT_EQ(std::strlen(p->rows[y]), size_t(p->width));
            EXPECT_EQ(std::strspn(p->rows[y], c.chars), std::strlen(p->rows[y]));
        }
    }
    // Used without a null check because the loop above has already asserted that this cursor
    // exists; a failed assertion there ends the test.
    const PixResource* cursor = PixFindResource(hInst, "CURSOR", "pxrcursor");
    const auto* cross = static_cast<const PixPicture*>(cursor->data);
    // The cross hair's hot spot is its centre.
    EXPECT_EQ(cross->hot_x, cross->width / 2);
    EXPECT_EQ(cross->hot_y, cross->height / 2);
    EXPECT_NE(LoadCursor(hInst, "pxrcursor"), 0);
}

TEST_F(ResourcesTest, IconIsDrawnFromItsPicture) {
    HICON icon = LoadIcon(hInst, "pxricon");
    ASSERT_NE(icon, 0);
    HDC dc = PixTest_CreateScreenDC(0, 0, 0, 0, 640, 480);
    const RECT all{0, 0, 64, 64};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    const COLORREF under = GetPixel(dc, 0, 0);
    ASSERT_TRUE(DrawIcon(dc, 10, 10, icon));
    EXPECT_EQ(GetPixel(dc, 10, 10), under); // transparent corner
    // In black and white only: the cyan sky is a light halftone, white at
    // this place of it.
    EXPECT_EQ(GetPixel(dc, 10 + 8, 10 + 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 10 + 6, 10 + 1), RGB(0, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const COLORREF c = GetPixel(dc, 10 + x, 10 + y);
            EXPECT_TRUE(c == under || c == RGB(0, 0, 0) || c == RGB(255, 255, 255))
                << x << "," << y;
        }
    PixTest_DestroyScreenDC(dc);
}

TEST_F(ResourcesTest, BrushBitmapTilesTheBackground) {
    HBITMAP bm = LoadBitmap(hInst, "pxrBrush");
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_GT(GetObject(bm, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 8);
    HBRUSH brush = CreatePatternBrush(bm);
    ASSERT_NE(brush, 0);
    DeleteObject(bm);

    HDC dc = PixTest_CreateScreenDC(0, 0, 0, 0, 640, 480);
    const RECT area{0, 0, 16, 16};
    FillRect(dc, &area, brush);
    const auto* p =
        static_cast<const PixPicture*>(PixFindResource(hInst, "BITMAP", "pxrBrush")->data);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The hatch in black and white: its gray lattice is drawn black.
            const COLORREF want = p->rows[y % 8][x % 8] == '.' ? RGB(0, 0, 0) : RGB(255, 255, 255);
            EXPECT_EQ(GetPixel(dc, x, y), want) << x << "," << y;
        }
    PixTest_DestroyScreenDC(dc);
    DeleteObject(brush);
}

// ---- Ruler bitmaps --------------------------------------------------------

struct Rule {
    // Points into the resource, which the struct does not own; null when the ruler was not found.
    const BYTE* data;
    int width, height;
    bool horizontal() const { return width > height; }
    int length() const { return horizontal() ? width : height; }
    // Pixel at position pos along the scale, depth pixels from the edge at
    // the bed (the bottom of a top ruler, the right of a left ruler).
    BYTE at(int pos, int depth) const {
        // Turns scale coordinates into a byte offset behind the header, without a range check. In
        // the 276 by 18 top ruler, position 25 at depth 0 is x 25, y 17, offset 17 * 276 + 25 =
        // 4717. In the 18 by 426 left ruler it is x 17, y 25, offset 25 * 18 + 17 = 467.
        const int x = horizontal() ? pos : width - 1 - depth;
        const int y = horizontal() ? height - 1 - depth : pos;
        return data[RULE_HDR_SIZE + y * width + x];
    }
    // Any black pixel in the band of the numbers (deeper than every tick)
    // within 4 pixels of pos.
    bool number_near(int pos) const {
        // Positions outside the scale are skipped, since at() does not check them. Around position
        // 275 of a 276 pixel ruler only 271 to 275 are read.
        for (int p = pos - 4; p <= pos + 4; ++p)
            for (int d = 11; d < (horizontal() ? height : width); ++d)
                if (p >= 0 && p < length() && at(p, d) == RULE_BLACK)
                    return true;
        return false;
    }
};

// Reads a 16-bit value stored low byte first, whatever its alignment: 0x14 0x01 gives 0x0114,
// which is 276.
WORD word_at(const BYTE* p) {
    return WORD(p[0] | p[1] << 8);
}

class RuleTest : public AppTest {
  protected:
    // Takes the width and height from offsets 4 and 6 of the header. A missing ruler is reported
    // here and comes back with null data, so callers assert on data before they call at().
    Rule rule(const char* name) {
        const PixResource* res = PixFindResource(hInst, "RULE", name);
        EXPECT_NE(res, nullptr) << name;
        if (res == nullptr)
            return Rule{nullptr, 0, 0};
        const auto* d = static_cast<const BYTE*>(res->data);
        return Rule{d, word_at(d + 4), word_at(d + 6)};
    }
};

TEST_F(RuleTest, EachRulerHasItsHeaderAndOnlyBlackAndWhite) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"INXSCALE", 276, 18}, {"CMXSCALE", 276, 18}, {"MMXSCALE", 276, 18},
        {"INYSCALE", 18, 426}, {"CMYSCALE", 18, 426}, {"MMYSCALE", 18, 426},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixResource* res = PixFindResource(hInst, "RULE", c.name);
        ASSERT_NE(res, nullptr);
        // For a 276 by 18 ruler this is 16 + 4968 = 4984 bytes. It is asserted because the header
        // reads and the pixel loop below rely on that size.
        ASSERT_EQ(res->size, DWORD(16 + c.width * c.height));
        const auto* d = static_cast<const BYTE*>(res->data);
        EXPECT_EQ(word_at(d + 0), 0x8002);
        EXPECT_EQ(word_at(d + 2), 0);
        EXPECT_EQ(word_at(d + 4), c.width);
        EXPECT_EQ(word_at(d + 6), c.height);
        EXPECT_EQ(word_at(d + 8), c.width); // bytes per row
        EXPECT_EQ(d[10], 1);                // planes
        EXPECT_EQ(d[11], 8);                // bits per pixel
        for (int i = 12; i < 16; ++i)
            EXPECT_EQ(d[i], 0);
        int black = 0;
        for (DWORD i = 16; i < res->size; ++i) {
            // Stops at the first wrong byte instead of reporting thousands of them.
            ASSERT_TRUE(d[i] == 0 || d[i] == 255) << "byte " << i;
            black += d[i] == 0;
        }
        // An entirely white ruler would pass the loop above, so at least one black pixel is
        // required.
        EXPECT_GT(black, 0);
    }
}

// Numbered ticks: the longest ticks, at n inches or centimetres from the
// bed's edge at 25 pixels per inch, their numbers beside them up to the
// last number and none after it.
TEST_F(RuleTest, NumberedTicksLieAt25PixelsPerInch) {
    // Some units lie beyond last_number on purpose, such as inch 12 and centimetre 28 on the left
    // rulers: there the long tick must be present but the number absent.
    struct Case {
        const char* name;
        double pixels_per_unit;
        int last_number;
        std::vector<int> units;
    };
    const Case cases[] = {
        {"INXSCALE", 25.0, 11, {1, 4, 11}},
        {"INYSCALE", 25.0, 11, {1, 6, 11, 12}},
        {"CMXSCALE", 25.0 / 2.54, 27, {1, 5, 10, 27}},
        {"MMXSCALE", 25.0 / 2.54, 27, {1, 10, 27}},
        {"CMYSCALE", 25.0 / 2.54, 27, {1, 16, 27, 28}},
        {"MMYSCALE", 25.0 / 2.54, 27, {2, 16, 27, 28}},
    };
    for (const Case& c : cases) {
        const Rule r = rule(c.name);
        ASSERT_NE(r.data, nullptr);
        for (int n : c.units) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(n));
            // Ticks sit on the nearest whole pixel. At 25 / 2.54 = 9.84 pixels per centimetre, 10
            // cm is 98.4 and lands on 98, while 27 cm is 265.7 and lands on 266.
            const int pos = int(std::lround(n * c.pixels_per_unit));
            for (int d = 0; d < 10; ++d)
                EXPECT_EQ(r.at(pos, d), RULE_BLACK) << "depth " << d;
            // The ticks beside it are shorter.
            for (int side : {pos - 1, pos + 1})
                if (side < r.length()) {
                    // Only depth 9 is read, because a shorter tick may fill the shallower pixels:
                    // millimetres are just 0.98 pixels apart. Inch 11 of INXSCALE is at 275, the
                    // last column, so its right neighbour is skipped.
                    EXPECT_EQ(r.at(side, 9), RULE_WHITE) << "at " << side;
                }
            EXPECT_EQ(r.number_near(pos), n <= c.last_number);
        }
    }
}

// Only the millimetre scales have a tick at every millimetre.
TEST_F(RuleTest, MillimetreScalesTickEveryMillimetre) {
    for (const char* horizontal : {"X", "Y"}) {
        const Rule mm = rule((std::string("MM") + horizontal + "SCALE").c_str());
        const Rule cm = rule((std::string("CM") + horizontal + "SCALE").c_str());
        ASSERT_NE(mm.data, nullptr);
        ASSERT_NE(cm.data, nullptr);
        // None of these is a multiple of 5, so the centimetre scale must be white at each position
        // where the millimetre scale is black.
        for (int m : {1, 3, 12, 37, 64, 99}) {
            SCOPED_TRACE(std::string(horizontal) + " at " + std::to_string(m) + " mm");
            const int pos = int(std::lround(m * 25.0 / 25.4));
            EXPECT_EQ(mm.at(pos, 0), RULE_BLACK);
            EXPECT_EQ(cm.at(pos, 0), RULE_WHITE);
        }
    }
}

} // namespace
