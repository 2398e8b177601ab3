// The application's resources as the platform loads them: the main menu,
// the about box, the icon, cursor and background bitmap, and the ruler
// bitmaps with their scales at 25 pixels per inch.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "pixplat/testing.h"
#include "res/res_data.h"

namespace {

class ResourcesTest : public AppTest {};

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
    const Item items[] = {
        {"&Open", 201, false}, {"&Close", 202, true},
        {"&Save", 203, true},  {"Save &As", 204, true},
        {nullptr, 0, false},   {"Sca&n", 209, false},
        {nullptr, 0, false},   {"E&xit", 222, false},
        {nullptr, 0, false},   {"A&bout Pixora 100", 100, false},
    };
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
        EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR), it.grayed ? MF_GRAYED : 0u);
        // Found by its command number, as the main window enables and grays it.
        EXPECT_EQ(GetMenuState(menu, it.id, MF_BYCOMMAND), state);
    }
    DestroyMenu(menu);
}

BOOL about_proc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::string window_text(HWND wnd) {
    char buf[128] = {};
    GetWindowText(wnd, buf, sizeof buf);
    return buf;
}

TEST_F(ResourcesTest, AboutBoxHasItsControlsInsideIt) {
    HWND dlg = CreateDialog(hInst, "ABOUTBOX", 0, about_proc);
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(window_text(dlg), " Pixora 100 ");

    HWND cont = GetDlgItem(dlg, 1);
    ASSERT_NE(cont, 0);
    EXPECT_EQ(window_text(cont), "&Continue");
    EXPECT_EQ(GetWindowLong(cont, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), 1);
    EXPECT_NE(GetDlgItem(dlg, 11), 0);

    RECT client{};
    GetClientRect(dlg, &client);
    HWND version = 0, icon = 0;
    std::vector<RECT> placed;
    for (HWND c = GetWindow(dlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG style = GetWindowLong(c, GWL_STYLE);
        if (window_text(c) == "Version 1.0 01/24/90")
            version = c;
        if (GetDlgCtrlID(c) != 1 && (style & SS_TYPEMASK) == SS_ICON)
            icon = c;
        RECT r{};
        GetWindowRect(c, &r);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(dlg, &tl);
        ScreenToClient(dlg, &br);
        SCOPED_TRACE(window_text(c));
        EXPECT_GE(tl.x, 0);
        EXPECT_GE(tl.y, 0);
        EXPECT_LE(br.x, client.right);
        EXPECT_LE(br.y, client.bottom);
        for (const RECT& o : placed)
            EXPECT_TRUE(br.x <= o.left || tl.x >= o.right || br.y <= o.top || tl.y >= o.bottom)
                << "overlaps another control";
        placed.push_back(RECT{tl.x, tl.y, br.x, br.y});
    }
    ASSERT_NE(version, 0);
    EXPECT_EQ(GetWindowLong(version, GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(window_text(icon), "pxricon");
    DestroyWindow(dlg);
}

} // namespace
