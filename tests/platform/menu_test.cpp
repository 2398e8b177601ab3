// Menus: the "Pixora"-shaped menu of a test module as a class menu, its
// items' states, and a user working it with the mouse and the keyboard
// through the same input path as the display backend.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "wm_support.h"

namespace {

using namespace wm;

// The order and the positions matter to the tests. Separators count as items, so Open is 0, Scan
// is 5 and About is 9, and the keyboard cases count their arrow presses by this table. A grayed
// item in the middle is needed for the cases where a command is refused.
const PixMenuItem kFile[] = {
    {"&Open", 201, MF_ENABLED, nullptr, 0}, {"&Close", 202, MF_GRAYED, nullptr, 0},
    {"&Save", 203, MF_GRAYED, nullptr, 0},  {"Save &As", 204, MF_GRAYED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0}, {"Sca&n", 209, MF_ENABLED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0}, {"E&xit", 222, MF_ENABLED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0}, {"A&bout Pixora 100", 100, MF_ENABLED, nullptr, 0},
};
// An entry with a table of its own opens a drop-down, while one without sends its command straight
// from the bar. The template below states the number of entries as a plain 2, so it has to change
// together with this table.
const PixMenuItem kBar[] = {
    {"&File", 0, 0, kFile, sizeof kFile / sizeof kFile[0]},
    {"&Help", 300, MF_ENABLED, nullptr, 0}, // a command right on the bar
};
const PixMenuTemplate kMenu = {kBar, 2};
const PixResource kResources[] = {{"MENU", "Pixora", &kMenu, sizeof kMenu}};
const PixModuleInfo kModule = {"MENUTEST", nullptr, 0, nullptr, 0, kResources, 1};

constexpr const char* kMenuClass = "MenuTestMain";
// The window class of an open drop-down. The tests look for a window of this class to tell whether
// a menu is open and where it lies.
constexpr const char* kDropDown = "PixMenuDropDown";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGray = RGB(128, 128, 128);

// Holds one main window whose menu comes from its class. Tests act on it either by clicking at
// points computed from the live layout or by queueing keys, then read the WM_COMMAND messages from
// the log shared with the base fixture.
class MenuTest : public WmTest {
  protected:
    // The module is registered before the class, because the class names its menu and the module
    // handle says where to find it. The log is cleared last, after the messages of creation and
    // first painting.
    void SetUp() override {
        WmTest::SetUp();
        inst_ = PixRegisterExecutable(&kModule);
        ASSERT_NE(inst_, 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = log_proc;
        wc.hInstance = inst_;
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszMenuName = "Pixora";
        wc.lpszClassName = kMenuClass;
        ASSERT_TRUE(RegisterClass(&wc));
        main_ = top("Pixora", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300, 0, kMenuClass);
        ASSERT_NE(main_, 0);
        pump();
        log().clear();
    }
    // The hook goes first: the steps it may still hold refer to local variables of the test, which
    // no longer exist by now.
    void TearDown() override {
        pix::set_idle_hook(nullptr);
        WmTest::TearDown();
    }

    // Asks the window anew at each call, so it follows the menu currently set on the window.
    HMENU file() const { return GetSubMenu(GetMenu(main_), 0); }

    // Screen points: the middle of a bar item's text row (the bar lies
    // right above the client area, under its line), and of drop-down item
    // i of the open drop-down.
    POINT bar_point(int dx) const {
        // Starts from the client area's origin and goes up past the one-pixel line and half the
        // bar's height. If the client area began at row 80 and SM_CYMENU were 20, the point would
        // be in row 80 - 1 - 10 = 69.
        POINT p{0, 0};
        ClientToScreen(main_, &p);
        return POINT{static_cast<int16_t>(p.x + dx),
                     static_cast<int16_t>(p.y - 1 - GetSystemMetrics(SM_CYMENU) / 2)};
    }
    POINT file_point() const { return bar_point(12); }
    // Needs an open drop-down, so it has to be called in a step after the one that opens it. The
    // row height comes from the screen font and not from the menu code.
    static POINT item_point(int i) {
        const HWND dd = FindWindow(kDropDown, nullptr);
        EXPECT_NE(dd, 0) << "the drop-down is open";
        RECT r{};
        GetWindowRect(dd, &r);
        HDC dc = GetDC(0);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(0, dc);
        // Items 0 to 4 come before the first separator.
        const int h = tm.tmHeight + 2;
        // One pixel of border, i whole rows, then half a row. With a text height of 16 a row is 18
        // high, and item 1 is hit 1 + 18 + 9 = 28 rows below the top edge. Separators are not
        // allowed for, so the sum does not hold for items after one.
        return POINT{static_cast<int16_t>(r.left + 30),
                     static_cast<int16_t>(r.top + 1 + i * h + h / 2)};
    }
    static void click_at(POINT p) { click(p.x, p.y); }

    std::vector<WPARAM> commands() const {
        std::vector<WPARAM> out;
        for (const Logged& l : logged(main_, WM_COMMAND)) {
            // A zero lParam marks a command that comes from a menu and not from a control.
            EXPECT_EQ(l.lp, 0);
            out.push_back(l.wp);
        }
        return out;
    }
    // The capture is asked for as well, because a menu can be active with just a bar item selected
    // and no drop-down on the screen.
    static bool menu_closed() { return FindWindow(kDropDown, nullptr) == 0 && GetCapture() == 0; }

    // Runs steps one after the other, each when the menu (or the
    // application) has nothing left to do, as a scenario script does.
    void run_steps(std::vector<std::function<void()>> steps) {
        // The hook and the loop below share one counter, so whichever gets a turn first runs the
        // next step. This is needed because pump() may not return while a menu is open: the menu
        // then waits for input itself, and the hook is what feeds it. The shared pointers keep the
        // steps alive for as long as the hook exists.
        auto next = std::make_shared<size_t>(0);
        auto all = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        pix::set_idle_hook([next, all] {
            if (*next < all->size())
                (*all)[(*next)++]();
        });
        // The counter goes up before the step is called, so a step that leads to the hook running
        // again gets the following step and not itself. For File then Open, the loop runs the
        // first click and the hook can run the second from within pump().
        for (int guard = 0; guard < 200 && *next < all->size(); ++guard) {
            (*all)[(*next)++]();
            pump();
        }
        // Handles whatever the last step injected before the hook is taken away.
        pump();
        pix::set_idle_hook(nullptr);
        // Fails if steps were left over, so checks inside a step cannot be skipped unnoticed.
        EXPECT_EQ(*next, all->size()) << "every step ran";
    }

    // Colours found in a row of screen pixels.
    static bool row_has(int x0, int x1, int y0, int y1, COLORREF c) {
        // The upper bounds x1 and y1 are not included.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixel(x, y) == c)
                    return true;
        return false;
    }
    // Whether two black pixels touch across or down: text drawn solid,
    // not in the halftone of grayed text.
    static bool has_solid_black(int x0, int x1, int y0, int y1) {
        // A checkerboard halftone has black pixels that meet at their corners alone, so one pair
        // side by side or one above the other proves solid drawing. The neighbour looked at may
        // lie one pixel beyond x1 or y1.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixel(x, y) == kBlack &&
                    (pixel(x + 1, y) == kBlack || pixel(x, y + 1) == kBlack))
                    return true;
        return false;
    }

    HINSTANCE inst_ = 0;
    HWND main_ = 0;
};

// One query of GetMenuState: item is a command or a position, depending on by, and a state of
// UINT(-1) means that no such item exists.
struct StateCase {
    UINT item;
    UINT by;
    UINT state; // GetMenuState
};

// The window got its menu from the class name alone, without a call to SetMenu.
TEST_F(MenuTest, TheClassMenuLoadsWithItsInitialStates) {
    const HMENU bar = GetMenu(main_);
    ASSERT_NE(bar, 0);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    ASSERT_NE(file(), 0);
    EXPECT_EQ(GetSubMenu(bar, 1), 0) << "Help is a command";
    EXPECT_EQ(GetSubMenu(bar, 2), 0);
    EXPECT_EQ(GetMenuItemCount(file()), 10);

    // Position 10 is one past the end of the ten-item drop-down. Position 0 is asked of the bar,
    // where it is File itself and gives MF_POPUP.
    const StateCase cases[] = {
        {201, MF_BYCOMMAND, MF_ENABLED},  {202, MF_BYCOMMAND, MF_GRAYED},
        {204, MF_BYCOMMAND, MF_GRAYED},   {209, MF_BYCOMMAND, MF_ENABLED},
        {4, MF_BYPOSITION, MF_SEPARATOR}, {0, MF_BYPOSITION, MF_POPUP},
        {999, MF_BYCOMMAND, UINT(-1)},    {10, MF_BYPOSITION, UINT(-1)},
        {0, MF_BYCOMMAND, UINT(-1)}, // separators and drop-downs are no command 0
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " by " << c.by);
        // By command the search reaches into the drop-down from the bar.
        const HMENU in = c.by == MF_BYCOMMAND || c.item == 0 ? bar : file();
        // Picks the menu to ask: the drop-down for positions other than 0, and the bar for
        // position 0 and for commands.
        EXPECT_EQ(GetMenuState(c.by == MF_BYPOSITION && c.item != 0 ? file() : in, c.item, c.by),
                  c.state);
    }

    char buf[32];
    // The length counts the ampersand and leaves out the final null: "A&bout Pixora 100" has 17
    // characters.
    EXPECT_EQ(GetMenuString(bar, 100, buf, sizeof buf, MF_BYCOMMAND), 17);
    EXPECT_STREQ(buf, "A&bout Pixora 100");
    // A buffer of 5 holds four characters and the null, so "Save &As" becomes "Save" and 4 is
    // returned.
    EXPECT_EQ(GetMenuString(bar, 204, buf, 5, MF_BYCOMMAND), 4) << "cut to the buffer";
    EXPECT_STREQ(buf, "Save");
    EXPECT_EQ(GetMenuString(bar, 555, buf, sizeof buf, MF_BYCOMMAND), 0);

    EXPECT_EQ(LoadMenu(inst_, "missing"), 0);
    const HMENU other = LoadMenu(inst_, "PIXORA");
    EXPECT_NE(other, 0);
    EXPECT_NE(other, bar) << "each load is a menu of its own";
    EXPECT_FALSE(DestroyMenu(file())) << "a drop-down goes with its menu";
    EXPECT_TRUE(DestroyMenu(other));
    // A count of -1 is how a dead menu handle shows; destroying it a second time is refused and
    // does no harm to the window's own menu.
    EXPECT_EQ(GetMenuItemCount(other), -1);
    EXPECT_FALSE(DestroyMenu(other));
}

// The steps build on each other: each expected value is the state the earlier steps left, so their
// order cannot be changed. Item 201, for example, goes from enabled to disabled to grayed.
TEST_F(MenuTest, EnableAndCheckReturnThePreviousState) {
    const HMENU bar = GetMenu(main_);
    struct Step {
        UINT item, flags;
        int previous;
    };
    // The last entry is 65737, which cut to 16 bits would be 201. It must be reported as unknown
    // and not change Open.
    const Step steps[] = {
        {202, MF_ENABLED, MF_GRAYED},
        {202, MF_ENABLED, MF_ENABLED},
        {202, MF_GRAYED, MF_ENABLED},
        {201, MF_DISABLED, MF_ENABLED},
        {201, MF_GRAYED, MF_DISABLED},
        {0, MF_GRAYED | MF_BYPOSITION, MF_ENABLED}, // the bar's File
        {0, MF_ENABLED | MF_BYPOSITION, MF_GRAYED},
        {777, MF_GRAYED, -1},
        {0x10000 + 201, MF_GRAYED, -1}, // commands are 16 bits
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "item " << s.item << " flags " << s.flags);
        EXPECT_EQ(EnableMenuItem(bar, s.item, s.flags), s.previous);
    }
    EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, 202, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(0, 201, MF_ENABLED), -1);

    EXPECT_EQ(CheckMenuItem(bar, 209, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 209, MF_CHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(GetMenuState(bar, 209, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 209, MF_UNCHECKED), DWORD(MF_CHECKED));
    // An unknown command gives -1, which cannot be mistaken for MF_UNCHECKED or MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(bar, 777, MF_CHECKED), DWORD(-1));
}

TEST_F(MenuTest, ClickingFileThenOpenPostsTheCommand) {
    // An optional tells apart a message that never came from one that came while no drop-down was
    // open.
    std::optional<bool> open_at_init;
    WPARAM popup = 0;
    // Returning nullopt after recording lets the message go on to its usual handling, so the menu
    // opens as it would without the handler.
    handler() = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_INITMENUPOPUP) {
            open_at_init = FindWindow(kDropDown, nullptr) != 0;
            popup = wp;
        }
        return std::nullopt;
    };
    // Finding the item's point has to wait for the second step, since the drop-down exists only
    // after the first click has been handled.
    run_steps({
        [&] { click_at(file_point()); },
        [&] {
            EXPECT_NE(FindWindow(kDropDown, nullptr), 0);
            EXPECT_EQ(GetMenuState(GetMenu(main_), 0, MF_BYPOSITION) & MF_HILITE, UINT(MF_HILITE));
            click_at(item_point(0));
        },
    });
    EXPECT_EQ(commands(), std::vector<WPARAM>{201});
    EXPECT_EQ(messages(main_, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
              (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ(open_at_init, std::optional<bool>(false)) << "WM_INITMENUPOPUP comes first";
    EXPECT_EQ(popup, static_cast<WPARAM>(file()));
    EXPECT_TRUE(menu_closed());
    // The highlight on File has to be gone too, not just the drop-down window.
    EXPECT_EQ(GetMenuState(GetMenu(main_), 0, MF_BYPOSITION) & MF_HILITE, 0u);

    // Pressing on File and letting go over Open does the same.
    log().clear();
    // Here the button stays down from File to Open, so the release over the item chooses it.
    run_steps({
        [&] {
            move(file_point().x, file_point().y);
            down(file_point().x, file_point().y);
        },
        [&] {
            const POINT p = item_point(0);
            move(p.x, p.y);
            up(p.x, p.y);
        },
    });
    EXPECT_EQ(commands(), std::vector<WPARAM>{201});
    EXPECT_TRUE(menu_closed());
}

TEST_F(MenuTest, AGrayedItemIsDrawnGrayAndRefusesItsCommand) {
    run_steps({
        [&] { click_at(file_point()); },
        [&] {
            // Close is grayed, a halftone of the menu's text colour (no
            // other colour, which an image's palette could change); Open
            // is solid.
            const POINT open = item_point(0);
            const POINT close = item_point(1);
            // Starts 16 pixels from the drop-down's left edge. Together with the 6 rows on either
            // side of the middle, this gives a strip 40 pixels wide over the start of the item's
            // text.
            const int x0 = open.x - 14;
            EXPECT_TRUE(has_solid_black(x0, x0 + 40, open.y - 6, open.y + 6));
            EXPECT_TRUE(row_has(x0, x0 + 40, close.y - 6, close.y + 6, kBlack));
            EXPECT_FALSE(has_solid_black(x0, x0 + 40, close.y - 6, close.y + 6));
            EXPECT_FALSE(row_has(x0, x0 + 40, close.y - 6, close.y + 6, kGray));
            // File is selected on the bar: inverted, white text on black.
            const POINT f = file_point();
            // One pixel from the left end of the bar there is no text yet, so this reads the
            // item's background.
            EXPECT_EQ(pixel(bar_point(1).x, f.y), kBlack);
            click_at(close);
        },
        [&] {
            EXPECT_NE(FindWindow(kDropDown, nullptr), 0) << "the menu stays open";
            click_at(item_point(2)); // Save, grayed too
        },
        [&] {
            // The main window covers 40 to 440 across and 30 to 330 down, so this point is clear
            // of it and of the drop-down.
            click_at(POINT{600, 460});
        }, // outside
    });
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(menu_closed());
    EXPECT_NE(pixel(bar_point(1).x, file_point().y), kBlack) << "the bar item is drawn plain again";

    // Once the application enables Close, the same click sends it.
    EnableMenuItem(GetMenu(main_), 202, MF_ENABLED);
    run_steps({
        [&] { click_at(file_point()); },
        [&] {
            const POINT close = item_point(1);
            // Checks just that the text is there; the command that follows proves that the item is
            // enabled.
            EXPECT_TRUE(row_has(close.x - 14, close.x + 26, close.y - 6, close.y + 6, kBlack));
            click_at(close);
        },
    });
    EXPECT_EQ(commands(), std::vector<WPARAM>{202});
}

TEST_F(MenuTest, AClickOutsideClosesTheMenuWithoutACommand) {
    const HWND other = top("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 460, 300, 150, 150);
    // Creating the other window made it active, so the main window is brought back before its menu
    // is used.
    SetActiveWindow(main_);
    pump();
    log().clear();
    run_steps({
        [&] { click_at(file_point()); },
        [&] {
            // The other window spans 460 to 610 across and 300 to 450 down, so the press would
            // reach it if the menu did not swallow it.
            click_at(POINT{520, 400});
        }, // on the other window
    });
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(menu_closed());
    EXPECT_TRUE(messages(other, {WM_LBUTTONDOWN}).empty())
        << "the press that closed the menu went nowhere else";

    // A second press on the open File closes it too; a click on Help, a
    // command on the bar, sends it.
    run_steps({
        [&] { click_at(file_point()); },
        [&] { click_at(file_point()); },
        [&] { EXPECT_TRUE(menu_closed()); },
    });
    EXPECT_TRUE(commands().empty());
    // Sixty pixels along the bar lies on Help, past File. No drop-down opens, and the click alone
    // sends command 300.
    run_steps({[&] { click_at(bar_point(60)); }});
    EXPECT_EQ(commands(), std::vector<WPARAM>{300});
}

// The letter goes down and up while Alt is held, so it arrives as a system key and picks a bar
// item by its mnemonic.
void alt_with(int vk) {
    key_down(VK_MENU);
    key_down(vk);
    key_up(vk);
    key_up(VK_MENU);
}
void press(int vk) {
    key_down(vk);
    key_up(vk);
}

// The keys to inject and the commands they must lead to, in order; an empty list means that
// nothing may be sent.
struct KeyCase {
    const char* label;
    std::function<void()> keys;
    std::vector<WPARAM> commands;
};

// The cases share one window. A menu left open by one would swallow the keys of the next, so after
// each case the menu must be closed and the focus still on the main window.
TEST_F(MenuTest, TheKeyboardReachesEveryItem) {
    const KeyCase cases[] = {
        {"Alt, Down, Enter",
         [] {
             press(VK_MENU);
             press(VK_DOWN);
             press(VK_RETURN);
         },
         {201}},
        {"F10, Enter opens, Enter",
         [] {
             press(VK_F10);
             press(VK_RETURN);
             press(VK_RETURN);
         },
         {201}},
        {"Alt+F, n",
         [] {
             alt_with('F');
             press('N');
         },
         {209}},
        {"Alt+F, Up wraps to the last item",
         [] {
             // Opening by keyboard selects Open, the first item, so one step up wraps round to
             // About, command 100.
             alt_with('F');
             press(VK_UP);
             press(VK_RETURN);
         },
         {100}},
        {"Alt+F, Down skips the separator",
         [] {
             // Four presses go from Open to Close, Save, Save As and then over the separator to
             // Scan. The arrows stop on grayed items and pass over separators alone.
             alt_with('F');
             for (int i = 0; i < 4; ++i)
                 press(VK_DOWN);
             press(VK_RETURN);
         },
         {209}},
        {"Alt, Right, Enter: the bar's command",
         [] {
             press(VK_MENU);
             press(VK_RIGHT);
             press(VK_RETURN);
         },
         {300}},
        {"Alt+H", [] { alt_with('H'); }, {300}},
        {"grayed: Enter does nothing, Esc Esc closes",
         [] {
             // The first Esc closes the drop-down and leaves File selected on the bar; the second
             // leaves the menu.
             alt_with('F');
             press(VK_DOWN);
             press(VK_RETURN);
             press(VK_ESCAPE);
             press(VK_ESCAPE);
         },
         {}},
        {"grayed mnemonic does nothing",
         [] {
             alt_with('F');
             press('C');
             press(VK_ESCAPE);
             press(VK_ESCAPE);
         },
         {}},
        {"Esc on the bar leaves",
         [] {
             press(VK_MENU);
             press(VK_ESCAPE);
         },
         {}},
        {"Alt again leaves",
         [] {
             press(VK_MENU);
             press(VK_MENU);
         },
         {}},
        {"Alt with a letter of no item", [] { alt_with('Q'); }, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        log().clear();
        // The whole key sequence is queued before anything is pumped, so the open menu has to take
        // its keys from the queue itself, in order.
        c.keys();
        pump();
        EXPECT_EQ(commands(), c.commands);
        EXPECT_TRUE(menu_closed());
        EXPECT_EQ(GetFocus(), main_);
    }

    // Once the menu is closed, letters go to the window again.
    log().clear();
    press(VK_MENU);
    press(VK_ESCAPE);
    press('O');
    pump();
    EXPECT_TRUE(commands().empty());
    // Exactly one character arrives: the O, and nothing left over from Alt or Esc.
    EXPECT_EQ(logged(main_, WM_CHAR).size(), 1u);
}

TEST_F(MenuTest, DestroyingTheWindowFreesItsMenu) {
    const HMENU bar = GetMenu(main_);
    const HMENU sub = file();
    // Destroying the window takes the bar with it, and the bar takes its drop-down, so both
    // handles must be dead.
    DestroyWindow(main_);
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(GetMenuItemCount(sub), -1);

    // A menu set on a window is the window's; SetMenu(0) takes the bar away.
    const HWND w = top("Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    RECT before, with, without;
    GetClientRect(w, &before);
    const HMENU m = LoadMenu(inst_, "Pixora");
    EXPECT_TRUE(SetMenu(w, m));
    EXPECT_EQ(GetMenu(w), m);
    GetClientRect(w, &with);
    // The bar takes its height from the client area, so the same window becomes shorter inside by
    // SM_CYMENU.
    EXPECT_EQ(with.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
    // A window handle passed as a menu is refused, and the menu already set stays, as the next
    // call still has one to remove.
    EXPECT_FALSE(SetMenu(w, static_cast<HMENU>(w))) << "not a menu";
    EXPECT_TRUE(SetMenu(w, 0));
    GetClientRect(w, &without);
    EXPECT_EQ(without.bottom, before.bottom);
    // Taking a menu off a window does not destroy it, unlike destroying the window while the menu
    // is set.
    EXPECT_EQ(GetMenuItemCount(m), 2) << "the menu is still there";
}

} // namespace
