// The automation API: finding windows, the mouse and the keyboard through
// the user's input path, menus picked on the screen, message boxes
// answered on the screen or queued, and reading controls and pixels back.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "../../platform/automation/menu_places.h"
#include "pixplat/automation.h"
#include "wm_support.h"

namespace {

using namespace wm;

// Drives windows through pixauto and checks what reached them in the message log that WmTest's
// helpers keep. Input is only queued by many of the calls, so the tests pump messages before they
// read the log.
class AutomationTest : public WmTest {
  protected:
    void TearDown() override {
        // The hook lives outside the fixture, and the message box test's hook refers to its local
        // variables, so it must not outlast the test.
        pix::set_idle_hook(nullptr);
        WmTest::TearDown();
    }
    // The client point of each logged mouse message of the window.
    static std::vector<std::pair<int, int>> points(HWND wnd, UINT msg) {
        // The casts to int16_t keep the sign of a coordinate: 0xFFFF is -1, a point just left of
        // or above the client area, not 65535.
        std::vector<std::pair<int, int>> out;
        for (const Logged& l : logged(wnd, msg))
            out.emplace_back(static_cast<int16_t>(LOWORD(l.lp)),
                             static_cast<int16_t>(HIWORD(l.lp)));
        return out;
    }
};

TEST_F(AutomationTest, FindsVisibleWindowsByTitleClassAndControl) {
    HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    HWND hidden = top("Hidden", WS_OVERLAPPEDWINDOW, 10, 10, 100, 100);
    HWND panel = child(main, 7, WS_VISIBLE, 0, 0, 200, 100);
    // A grandchild of main, so finding it from main needs a search through all levels. Its label
    // has a mnemonic mark, which the searches by text below accept both with and without the "&".
    HWND inner = CreateWindow(kClass, "&Open", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, panel,
                              static_cast<HANDLE>(8), 0, nullptr);
    ASSERT_NE(inner, 0);
    ASSERT_NE(hidden, 0);

    EXPECT_EQ(pixauto::find_window("Main"), main);
    EXPECT_EQ(pixauto::find_window("Main", "wmtest"), main); // class without regard to case
    EXPECT_EQ(pixauto::find_window("Main", "Other"), 0);
    // The window exists, as asserted above, but lacks WS_VISIBLE, and that alone keeps it from
    // being found.
    EXPECT_EQ(pixauto::find_window("Hidden"), 0);
    EXPECT_EQ(pixauto::find_window_by_class(kClass), main);
    EXPECT_EQ(pixauto::find_control(main, 7), panel);
    EXPECT_EQ(pixauto::find_control(main, 8), inner); // below a child too
    // With 0 for the parent the search is not tied to one top-level window.
    EXPECT_EQ(pixauto::find_control(0, 8), inner);
    EXPECT_EQ(pixauto::find_control(main, 9), 0);
    EXPECT_EQ(pixauto::find_control_by_text(main, "Open"), inner);
    EXPECT_EQ(pixauto::find_control_by_text(main, "&Open", kClass), inner);
    EXPECT_EQ(pixauto::find_control_by_text(main, "Open", "BUTTON"), 0);
}

TEST_F(AutomationTest, WaitingForAWindowHandlesMessagesMeanwhile) {
    HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    // "Later" is created only when the posted WM_USER is handled, so the wait can succeed only by
    // dispatching messages itself.
    handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            top("Later", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 100, 100);
        return std::nullopt;
    };
    PostMessage(main, WM_USER, 0, 0);
    EXPECT_NE(pixauto::wait_for_window("Later", 2000), 0);
    const DWORD start = GetTickCount();
    EXPECT_EQ(pixauto::wait_for_window("Never", 60), 0);
    // The unsigned difference stays right even if the tick count wraps between the two readings.
    // Only the lower bound is checked, since a busy machine may take longer.
    EXPECT_GE(GetTickCount() - start, 60u);
}

TEST_F(AutomationTest, MouseActionsArriveAtTheWindowsPlace) {
    // A popup without a frame has a client area of the full 300 by 200, which puts its centre at
    // (150, 100). Windows get WM_LBUTTONDBLCLK only if their class asks for double clicks, hence
    // kDblClass.
    HWND main = top("Main", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, 0, kDblClass);
    pump();
    struct Case {
        const char* what;
        std::function<void()> act;
        UINT message;
        std::vector<std::pair<int, int>> at;
    };
    // Each action is judged by one message and the client points it carried. The last case expects
    // an empty list: two clicks at the same point must not produce a double click message.
    const Case cases[] = {
        {"click at the centre", [&] { pixauto::click(main); }, WM_LBUTTONDOWN, {{150, 100}}},
        {"click at a client point", [&] { pixauto::click_at(main, 5, 6); }, WM_LBUTTONUP, {{5, 6}}},
        {"right click", [&] { pixauto::right_click(main); }, WM_RBUTTONDOWN, {{150, 100}}},
        {"double click", [&] { pixauto::double_click_at(main, 9, 9); }, WM_LBUTTONDBLCLK, {{9, 9}}},
        // Two single clicks right after each other stay two clicks.
        {"two clicks",
         [&] {
             pixauto::click_at(main, 3, 3);
             pixauto::click_at(main, 3, 3);
         },
         WM_LBUTTONDBLCLK,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        c.act();
        pump();
        EXPECT_EQ(points(main, c.message), c.at);
    }
    EXPECT_FALSE(pixauto::click(0));
}

TEST_F(AutomationTest, DragMovesWithTheButtonDownFromPointToPoint) {
    HWND main = top("Main", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200);
    pump();
    log().clear();
    ASSERT_TRUE(pixauto::drag(main, POINT{10, 10}, POINT{50, 90}, 4));
    pump();
    EXPECT_EQ(points(main, WM_LBUTTONDOWN), (std::vector<std::pair<int, int>>{{10, 10}}));
    std::vector<std::pair<int, int>> moves;
    // Moves without MK_LBUTTON, such as the one that brings the mouse to the starting point, are
    // not part of the drag and are left out.
    for (const Logged& l : logged(main, WM_MOUSEMOVE))
        if (l.wp & MK_LBUTTON)
            moves.emplace_back(static_cast<int16_t>(LOWORD(l.lp)),
                               static_cast<int16_t>(HIWORD(l.lp)));
    // Moves waiting in the queue are merged into the latest one.
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), std::make_pair(50, 90));
    EXPECT_EQ(points(main, WM_LBUTTONUP), (std::vector<std::pair<int, int>>{{50, 90}}));
}

TEST_F(AutomationTest, TypedTextArrivesAsCharacters) {
    HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    // Keyboard input goes to the window with the focus, so this has to come before the typing.
    SetFocus(main);
    pump();
    log().clear();
    // Covers a capital, a space, a digit, shifted and unshifted punctuation, and 0xE9, a character
    // outside ASCII. The cast to char below brings 0xE9 back to the same value the string holds.
    const std::string text = "aZ 9!;\"~\xE9";
    pixauto::type_text(text.c_str());
    pump();
    std::string got;
    for (const Logged& l : logged(main, WM_CHAR))
        got += static_cast<char>(l.wp);
    EXPECT_EQ(got, text);
    // Shift is down for the capital and let go after it.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(AutomationTest, NamedKeysWithModifiers) {
    HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    SetFocus(main);
    pump();
    struct Case {
        const char* key_name;
        UINT message;
        WPARAM wp;
        int held; // a key that is down while the message is handled, or 0
    };
    // Alt+F yields a small 'f' because Shift is up, Ctrl+C yields 3 as C is the third letter, and
    // F10 is a system key even without Alt. The last case shows that modifier names may be written
    // in small letters.
    const Case cases[] = {
        {"Enter", WM_CHAR, '\r', 0},
        {"Esc", WM_CHAR, 0x1B, 0},
        {"Shift+Tab", WM_KEYDOWN, VK_TAB, VK_SHIFT},
        {"Alt+F", WM_SYSCHAR, 'f', VK_MENU},
        {"F10", WM_SYSKEYDOWN, VK_F10, 0},
        {"Ctrl+C", WM_CHAR, 3, VK_CONTROL},
        {"Left", WM_KEYDOWN, VK_LEFT, 0},
        {"shift+a", WM_CHAR, 'A', VK_SHIFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key_name);
        bool held = false;
        bool seen = false;
        // The modifier must be checked while the message is being handled, because it is up again
        // once the pump returns. Only the first matching message counts.
        handler() = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (m == c.message && wp == c.wp && !seen) {
                seen = true;
                held = c.held == 0 || (GetKeyState(c.held) & 0x8000);
            }
            return std::nullopt;
        };
        ASSERT_TRUE(pixauto::press_key_named(c.key_name));
        pump();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(held);
    }
    // Refused are an empty name, an unknown modifier, a modifier with no key after it, unknown
    // keys, and a modifier standing alone.
    for (const char* bad : {"", "Hyper+A", "Shift+", "F13", "Foo", "Ctrl"}) {
        int vk = 0;
        unsigned mods = 0;
        EXPECT_FALSE(pixauto::parse_key(bad, &vk, &mods)) << bad;
    }
}

TEST_F(AutomationTest, ControlsWorkedAndReadBack) {
    HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300);
    // An auto check box toggles itself when clicked, so the parent needs no code for the state to
    // change from 0 to 1.
    HWND check = CreateWindow("BUTTON", "&Loud", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10,
                              100, 20, main, static_cast<HANDLE>(1), 0, nullptr);
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 150, 22, main,
                             static_cast<HANDLE>(2), 0, nullptr);
    HWND list = CreateWindow("LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 10,
                             70, 150, 100, main, static_cast<HANDLE>(3), 0, nullptr);
    ASSERT_NE(check, 0);
    ASSERT_NE(edit, 0);
    ASSERT_NE(list, 0);
    for (const char* s : {"Red", "Green", "Blue"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    pump();

    EXPECT_EQ(pixauto::check_state(check), 0);
    pixauto::click(check);
    // The click gives the edit control the focus, without which the typed text would not go there.
    pixauto::click(edit);
    pixauto::type_text("Ada");
    pump();
    EXPECT_EQ(pixauto::check_state(check), 1);
    EXPECT_EQ(pixauto::window_text(edit), "Ada");

    EXPECT_EQ(pixauto::list_items(list), (std::vector<std::string>{"Red", "Green", "Blue"}));
    // A list without a selection reports -1, as 0 is the index of its first line.
    EXPECT_EQ(pixauto::list_selection(list), -1);
    TEXTMETRIC tm;
    HDC dc = GetDC(list);
    GetTextMetrics(dc, &tm);
    ReleaseDC(list, dc);
    // One and a half line heights down is the middle of the line with index 1: at a height of 16,
    // y is 24, and that line covers 16 to 31.
    pixauto::click_at(list, 10, tm.tmHeight + tm.tmHeight / 2); // the second line
    pump();
    EXPECT_EQ(pixauto::list_selection(list), 1);

    // For a window handle of 0 the readers return a value meaning "nothing" instead of failing:
    // -1, an empty text or an empty list.
    EXPECT_EQ(pixauto::check_state(0), -1);
    EXPECT_EQ(pixauto::window_text(0), "");
    EXPECT_TRUE(pixauto::list_items(0).empty());
}

TEST_F(AutomationTest, PixelsAndScreenshots) {
    handler() = [](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        // The window has no frame and stands at (100, 50), so the black area covers screen points
        // (100, 50) to (119, 59). The point (105, 55) read below is inside it, while (150, 90)
        // shows the background.
        RECT r{0, 0, 20, 10};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(w, &ps);
        return 0;
    };
    HWND main = top("Main", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100);
    ASSERT_NE(main, 0);
    pump();
    EXPECT_EQ(pixauto::pixel(105, 55), 0x000000);
    EXPECT_EQ(pixauto::pixel(150, 90), 0xFFFFFF);
    // The DAC decides what an index shows.
    outp(0x3C8, 0);
    // Port 0x3C9 takes red, green and blue in turn, each from 0 to 63, for the index chosen
    // through 0x3C8. Index 0 thus turns white, and the pixel reads differently though nothing was
    // painted again.
    for (int i = 0; i < 3; ++i)
        outp(0x3C9, 63);
    EXPECT_EQ(pixauto::pixel(105, 55), 0xFFFFFF);
    // Points off the screen give -1, which no colour from 0 to 0xFFFFFF can be mistaken for.
    EXPECT_EQ(pixauto::pixel(-1, 0), -1);
    EXPECT_EQ(pixauto::pixel(640, 0), -1);

    const std::string png = ::testing::TempDir() + "automation_shot.png";
    ASSERT_TRUE(pixauto::screenshot(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);
    EXPECT_FALSE(pixauto::screenshot("/nonexistent-dir/shot.png"));
}

TEST_F(AutomationTest, MessageBoxAnsweredOnTheScreenOrQueued) {
    HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    pump();
    // On the screen: the box's button is clicked from an idle turn of the
    // box's own loop.
    struct Case {
        const char* button;
        UINT type;
        int expected;
    };
    // Esc answers with Cancel, and Enter takes the default button, which MB_DEFBUTTON2 moves from
    // OK to Cancel.
    const Case on_screen[] = {
        {"Cancel", MB_OKCANCEL, IDCANCEL},
        {"OK", MB_OKCANCEL, IDOK},
        {"No", MB_YESNOCANCEL, IDNO},
        {"Esc", MB_OKCANCEL, IDCANCEL},
        {"Enter", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : on_screen) {
        SCOPED_TRACE(c.button);
        bool answered = false;
        // MessageBox returns only when answered, so the answer has to come from inside its loop.
        // The search for the window matters: an answer given before the box is up would be queued,
        // and the screen path would go untested. The flag stops further answers after the first
        // success.
        pix::set_idle_hook([&] {
            if (!answered && pixauto::find_window("Question") != 0)
                answered = pixauto::answer_message_box(c.button);
        });
        EXPECT_EQ(MessageBox(main, "Go on?", "Question", c.type), c.expected);
        EXPECT_TRUE(answered);
        // The hook refers to this round's answered flag, so it is removed before that goes out of
        // scope.
        pix::set_idle_hook(nullptr);
    }
    // No box yet: the answer waits for the next one.
    ASSERT_TRUE(pixauto::answer_message_box("Cancel"));
    // No hook is set now, so only the queued answer can end this box.
    EXPECT_EQ(MessageBox(main, "Go on?", "Question", MB_OKCANCEL), IDCANCEL);
    EXPECT_FALSE(pixauto::answer_message_box("Maybe"));
    EXPECT_EQ(pixauto::message_box_answer_code("yes"), IDYES);
    // 0 is not the code of any button, so it can stand for an unknown name.
    EXPECT_EQ(pixauto::message_box_answer_code("Maybe"), 0);
}

// Both entries of the bar share this list, so View/Print sends the same 204 as File/Print. The
// count of 4 in kBar includes the separator and must follow any change here.
const PixMenuItem kFile[] = {
    {"&Open", 201, MF_ENABLED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"&Save", 203, MF_GRAYED, nullptr, 0},
    {"Print", 204, MF_ENABLED, nullptr, 0}, // no mnemonic
};
const PixMenuItem kBar[] = {{"&File", 0, 0, kFile, 4}, {"View", 0, 0, kFile, 4}};
const PixMenuTemplate kMenu = {kBar, 2};
const PixResource kResources[] = {{"MENU", "AutoMenu", &kMenu, sizeof kMenu}};
const PixModuleInfo kModule = {"AUTOTEST", nullptr, 0, nullptr, 0, kResources, 1};

TEST_F(AutomationTest, MenuItemsPickedOnTheScreenAndByKeys) {
    HINSTANCE inst = PixRegisterExecutable(&kModule);
    WNDCLASS wc{};
    wc.lpfnWndProc = log_proc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    // The menu is looked up by this name among the resources of the module in hInstance, so it
    // must match the entry in kResources.
    wc.lpszMenuName = "AutoMenu";
    wc.lpszClassName = "AutoMenuMain";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND main = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, 0, "AutoMenuMain");
    ASSERT_NE(main, 0);
    pump();

    EXPECT_EQ(pixauto::menu_item_state(main, {"File", "Save"}) & MF_GRAYED, MF_GRAYED);
    // MF_ENABLED is 0, so an ordinary item reads as 0 and a missing one as -1.
    EXPECT_EQ(pixauto::menu_item_state(main, {"&File", "&Open"}), static_cast<int>(MF_ENABLED));
    EXPECT_EQ(pixauto::menu_item_state(main, {"File", "Close"}), -1);
    EXPECT_FALSE(pixauto::pick_menu(main, {"Edit", "Open"}));
    EXPECT_FALSE(pixauto::pick_menu(main, {}));

    auto commands = [&] {
        std::vector<WPARAM> out;
        for (const Logged& l : logged(main, WM_COMMAND))
            out.push_back(l.wp);
        return out;
    };
    struct Case {
        std::vector<std::string> path;
        std::vector<WPARAM> commands; // a grayed item sends none
    };
    const Case cases[] = {
        {{"&File", "&Open"}, {201}},
        {{"File", "Print"}, {204}},
        {{"View", "Print"}, {204}},
        {{"File", "Save"}, {}},
    };
    // Saved before the loop, because the second pass replaces the places with empty ones. Without
    // places on the screen the items have to be reached by keys.
    const pix::MenuPlaces on_screen = pix::menu_places();
    for (bool by_keys : {false, true}) {
        pix::set_menu_places(by_keys ? pix::MenuPlaces{} : on_screen);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(by_keys ? "keys " : "mouse ") + c.path[0] + "/" + c.path[1]);
            log().clear();
            // Picking succeeds for the grayed item too; that it does nothing shows only in the
            // empty list of commands.
            ASSERT_TRUE(pixauto::pick_menu(main, c.path));
            // A grayed item leaves the menu open, its loop waiting for more
            // input: Esc closes it (and reaches the window otherwise).
            pixauto::press_key(VK_ESCAPE);
            // In Windows menus the first Esc may close just the drop-down and leave the bar
            // active, so a second one ends the menu mode.
            pixauto::press_key(VK_ESCAPE);
            pixauto::pump_until_idle();
            EXPECT_EQ(commands(), c.commands);
            // A drop-down left open would take the input meant for the next case.
            EXPECT_EQ(pixauto::find_window_by_class("PixMenuDropDown"), 0);
        }
    }
}

} // namespace
