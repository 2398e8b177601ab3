// The console window of a started program: shown while the application has
// windows, titled from the settings, showing the output, gone when the
// program ends (and the notification posted), and interrupting the program
// on a close request or Ctrl+C even while hardware input is disabled.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "pixplat/automation.h"
#include "testdir.h"
#include "wm_support.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kEnded = WM_USER + 5;
constexpr int kInterrupted = 128 + 2; // ended by SIGINT

class ConsoleTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        setenv("PIXORA_DISPLAY", "headless", 1);
        wm::log().clear();
        wm::handler() = nullptr;
        PixTest_ClearTranscript();
        WNDCLASS wc{};
        wc.lpfnWndProc = wm::log_proc;
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = wm::kClass;
        RegisterClass(&wc);
    }
    void TearDown() override {
        EnableHardwareInput(TRUE);
        TestDir::TearDown();
    }

    HWND main_window() {
        HWND w = CreateWindow(wm::kClass, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                              0, 0, 0, nullptr);
        EXPECT_NE(w, 0);
        wm::pump();
        return w;
    }

    // Handles messages until done() holds; false when it still does not
    // after a minute.
    static bool pump_until(const std::function<bool()>& done) {
        for (int i = 0; i < 6000 && !done(); ++i)
            pixauto::pump_for(10);
        return done();
    }

    // Handles messages until the end notification reaches wnd; its lParam
    // (the exit status), or -1000 when none came.
    static long wait_for_end(HWND wnd, HTASK task) {
        long status = -1000;
        pump_until([&] {
            for (const wm::Logged& l : wm::logged(wnd, kEnded)) {
                EXPECT_EQ(l.wp, static_cast<WPARAM>(task));
                status = static_cast<long>(l.lp);
                return true;
            }
            return false;
        });
        return status;
    }

    static bool in_transcript(const std::string& line) {
        for (const std::string& l : PixTest_Transcript())
            if (l == line)
                return true;
        return false;
    }

    // The process id that "pixprog wait" writes once it runs (looked for
    // for a minute at most).
    static bool program_waits() {
        for (int i = 0; i < 6000; ++i) {
            std::ifstream in("pixprog.pid");
            int pid = 0;
            if (in >> pid && pid > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(ConsoleTest, ShowsTheOutputUntilTheProgramEnds) {
    HWND main = main_window();
    HTASK task = StartProgram(PIXTEST_PROGRAM, "wait");
    ASSERT_NE(task, 0);
    ASSERT_TRUE(SetProgramNotify(task, main, kEnded));
    HWND console = pixauto::find_window("PIXPROG", "PixConsole");
    ASSERT_NE(console, 0);
    EXPECT_TRUE(in_transcript("window action=shown class=\"PixConsole\" title=\"PIXPROG\""));

    // The output is drawn in black on white in the client area.
    ASSERT_TRUE(program_waits());
    EXPECT_TRUE(pump_until([console] {
        POINT origin{0, 0};
        ClientToScreen(console, &origin);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 80; ++x)
                if (pixauto::pixel(origin.x + x, origin.y + y) == 0x000000)
                    return true;
        return false;
    }));

    InterruptProgram(task);
    EXPECT_EQ(wait_for_end(main, task), kInterrupted);
    EXPECT_TRUE(pump_until([console] { return !IsWindow(console); }));
    EXPECT_TRUE(in_transcript("window action=destroyed class=\"PixConsole\" title=\"PIXPROG\""));
    EXPECT_TRUE(in_transcript("console program=\"pixprog\" text=\"waiting\""));
}

// Whoever sees a program ended finds its notification posted already: a
// wait that returns, or the console window that goes once it sees the end.
TEST_F(ConsoleTest, TheEndIsPostedBeforeItCanBeSeen) {
    HWND main = main_window();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        fs::remove("pixprog.pid");
        HTASK task = StartProgram(PIXTEST_PROGRAM, "wait");
        ASSERT_NE(task, 0);
        ASSERT_TRUE(SetProgramNotify(task, main, kEnded));
        ASSERT_TRUE(program_waits());
        InterruptProgram(task);
        ASSERT_EQ(WaitProgram(task, 0xFFFFFFFFu, nullptr), 1);
        MSG m;
        EXPECT_TRUE(PeekMessage(&m, main, kEnded, kEnded, PM_REMOVE));
        wm::pump();
    }
}

TEST_F(ConsoleTest, CloseRequestAndCtrlCInterruptEvenWhileInputIsDisabled) {
    struct Case {
        const char* what;
        std::function<void(HWND console)> act;
    };
    const Case cases[] = {
        {"Ctrl+C", [](HWND) { pixauto::press_key('C', pixauto::kCtrl); }},
        // A double click on the system-menu box closes a window.
        {"close",
         [](HWND c) {
             RECT r;
             GetWindowRect(c, &r);
             const int half = GetSystemMetrics(SM_CYCAPTION) / 2;
             POINT box{static_cast<int16_t>(r.left + half), static_cast<int16_t>(r.top + half)};
             ASSERT_EQ(SendMessage(c, WM_NCHITTEST, 0, MAKELONG(box.x, box.y)), HTSYSMENU);
             ScreenToClient(c, &box);
             pixauto::double_click_at(c, box.x, box.y);
         }},
    };
    HWND main = main_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wm::log().clear();
        fs::remove("pixprog.pid");
        HTASK task = StartProgram(PIXTEST_PROGRAM, "wait");
        ASSERT_NE(task, 0);
        SetProgramNotify(task, main, kEnded);
        HWND console = pixauto::find_window("PIXPROG");
        ASSERT_NE(console, 0);
        ASSERT_TRUE(program_waits());
        wm::pump();
        EnableHardwareInput(FALSE);
        c.act(console);
        EXPECT_EQ(wait_for_end(main, task), kInterrupted);
        EnableHardwareInput(TRUE);
        EXPECT_EQ(WaitProgram(task, 5000, nullptr), 1);
    }
}

TEST_F(ConsoleTest, TitleFromTheSettingsOrTheProgramsName) {
    HWND main = main_window();
    // The scanning program, under the name the drivers start it by.
    fs::copy_file(PIXTEST_PROGRAM, "serscan");
    struct Case {
        const char* name;
        const char* setting; // WIN.INI [console] serscan.exe=..., or null
        const char* title;
    };
    const Case cases[] = {
        {"serscan.exe", nullptr, "VidoDude"},
        {"SERSCAN", nullptr, "VidoDude"},
        {"serscan.exe", "Scanning", "Scanning"},
        {PIXTEST_PROGRAM, nullptr, "PIXPROG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileString("console", "serscan.exe", c.setting);
        PixTest_ClearTranscript();
        HTASK task = StartProgram(c.name, "x");
        ASSERT_NE(task, 0);
        EXPECT_NE(pixauto::find_window(c.title, "PixConsole"), 0);
        SetProgramNotify(task, main, kEnded);
        wm::log().clear();
        EXPECT_EQ(wait_for_end(main, task), 1);
        WaitProgram(task, 5000, nullptr);
    }
}

TEST_F(ConsoleTest, NoWindowForAProcessWithoutWindows) {
    HTASK task = StartProgram(PIXTEST_PROGRAM, "a");
    ASSERT_NE(task, 0);
    EXPECT_EQ(pixauto::find_window_by_class("PixConsole"), 0);
    int status = -1;
    EXPECT_EQ(WaitProgram(task, 5000, &status), 1);
    EXPECT_EQ(status, 1);
    // A handle no longer there cannot be watched.
    EXPECT_FALSE(SetProgramNotify(task, 0, kEnded));
}

} // namespace
