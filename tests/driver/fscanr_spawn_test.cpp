// The fast driver running SERSCAN: the command line of every kind of scan
// as the program receives it, the file it leaves taken as the result (and
// no file, or no program, taken as a failure), the prescan's file handle,
// and the program's window while the driver waits for it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "fscanr_host.h"
#include "pixplat/automation.h"

namespace {

using FscanrSpawn = FscanrHost;

class FscanrSession : public FscanrHost {
  protected:
    FscanrSession() : FscanrHost(false) {}
};

const Area kFullBed = {0, 0, 200, 320};

// One run of the driver as the application makes it, with ScanState's
// settings, and the command line it must give SERSCAN.
struct ScanRun {
    const char* what;
    int16_t levels, dither, positive, threshold;
    int16_t mode; // 4: a prescan
    Area area;
    double dpi;
    bool gamma;
    const char* args;
};

// In one session, since the driver carries the gray levels and the dither
// flag of one run into the next: a colour scan after the prescan passes its
// 64 levels, a black-and-white scan passes 2, and the dither flag of a gray
// scan stays for the scans after it.
TEST_F(FscanrSession, CommandLineOfEveryKindOfScan) {
    ResultWillBe({1, 2, 3});
    const ScanRun runs[] = {
        {"prescan", 256, 0, 1, 128, 4, kFullBed, 50.0, true, "0 200 0 320 4 0 1 64 0 1 0 1 128"},
        {"colour after the prescan",
         256,
         0,
         1,
         128,
         0,
         {10, 20, 100, 60},
         200.0,
         false,
         "10 100 20 60 0 2 0 64 0 1 0 1 128"},
        // The example of the command tail: gray at 100 dpi with gamma,
        // 256 levels, no dither, 57600 baud, COM1, positive, 128.
        {"gray",
         256,
         0,
         1,
         128,
         1,
         {20, 40, 200, 300},
         100.0,
         true,
         "20 200 40 300 1 1 1 256 0 1 0 1 128"},
        {"dithered gray",
         16,
         1,
         1,
         128,
         1,
         {1, 3, 5, 7},
         50.0,
         false,
         "1 5 3 7 1 0 0 16 1 1 0 1 128"},
        {"black and white", 2, 0, 0, 90, 3, kFullBed, 200.0, true,
         "0 200 0 320 3 2 1 2 1 1 0 0 90"},
        // Optimised gray is initialised as colour and scanned as colour.
        {"optimised gray",
         64,
         0,
         1,
         200,
         2,
         {2, 4, 6, 8},
         100.0,
         true,
         "2 6 4 8 0 1 1 2 1 1 0 1 200"},
    };
    WriteProfileString("scanr", "port", "0");
    ASSERT_GT(Open(0, hScanState, lib_, hInst), 0);

    size_t count = 0;
    for (const ScanRun& r : runs) {
        SCOPED_TRACE(r.what);
        SetScanSettings(r.levels, r.dither, r.positive, r.threshold);
        if (r.mode == 4)
            EXPECT_EQ(Prescan(r.area), 0);
        else
            EXPECT_GT(Scan(r.mode, r.area, r.dpi, r.gamma), 0);
        ASSERT_EQ(Runs().size(), ++count);
        EXPECT_EQ(LastRun(), r.args);
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(IsHardwareInputEnabled());
}

// A scan's result is the file the program left: its handle number on
// success, closed again (the application opens the file by name); no file
// is a failure, told as "Failed scan to file" for an undithered gray scan
// only. A file from an earlier scan is never taken for the result, also
// when the program cannot be started at all.
TEST_F(FscanrSpawn, ResultIsTheFileTheProgramLeft) {
    struct Case {
        const char* what;
        int16_t mode;
        int16_t dither;
        bool leaves_file;
        bool program_starts;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"colour", 0, 0, true, true, {}},
        {"gray", 1, 0, true, true, {}},
        {"optimised gray", 2, 0, true, true, {}},
        {"black and white", 3, 0, true, true, {}},
        {"colour, no file", 0, 0, false, true, {}},
        {"gray, no file", 1, 0, false, true, {DrvR("Failed scan to file")}},
        {"dithered gray, no file", 1, 1, false, true, {}},
        {"black and white, no file", 3, 0, false, true, {}},
        {"gray, no program", 1, 0, false, false, {DrvR("Failed scan to file")}},
        {"colour, no program", 0, 0, false, false, {}},
    };
    const std::vector<uint8_t> scan = {'P', 'X', 'F', 0, 9, 8, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixTest_ClearTranscript();
        // What an earlier scan left.
        WriteBytes(path("image.pxf"), {0xEE});
        if (c.leaves_file)
            ResultWillBe(scan);
        else
            NoResult();
        if (!c.program_starts)
            InstallProgram("#!/nonexistent/interpreter\n");
        SetScanSettings(256, c.dither, 1, 128);
        const unsigned blocks = PixTest_GlobalBlockCount();

        const int16_t result = Scan(c.mode, {0, 0, 40, 40}, 50.0, false);
        if (c.leaves_file) {
            EXPECT_GT(result, 0);
            EXPECT_EQ(ReadBytes(path("image.pxf")), scan);
            // The handle is closed: the number is free again.
            EXPECT_EQ(_lclose(static_cast<HFILE>(result)), HFILE_ERROR);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(std::filesystem::exists(path("image.pxf")), !c.program_starts);
        }
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_TRUE(IsHardwareInputEnabled());
        EXPECT_EQ(PixTest_GlobalBlockCount(), blocks);
        if (!c.program_starts)
            InstallStandIn();
    }
}

// The prescan closes the caller's file and opens "prescan.tmp" again under
// the same number, so that the caller reads the program's levels through
// the handle it passed. No file, or a number that another file has taken
// meanwhile, is a failed prescan, and nothing is left open.
TEST_F(FscanrSpawn, PrescanIsReadThroughTheCallersHandle) {
    struct Case {
        const char* what;
        bool leaves_file;
        bool lower_number_freed; // a file with a lower number closed before
        int16_t result;
    };
    const Case cases[] = {
        {"levels written", true, false, 0},
        {"no file", false, false, -1},
        {"the number taken", true, true, -1},
    };
    const std::vector<uint8_t> levels = {0, 1, 62, 63, 31};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.leaves_file)
            ResultWillBe(levels);
        else
            NoResult();
        const HFILE other = _lcreat("other.tmp", 0);
        ASSERT_NE(other, HFILE_ERROR);
        const HFILE fh = _lcreat("prescan.tmp", 0);
        ASSERT_NE(fh, HFILE_ERROR);
        if (c.lower_number_freed)
            _lclose(other);
        ASSERT_EQ(InitFor(4, kFullBed, 50.0, true), 0);

        EXPECT_EQ(PreScan(static_cast<int16_t>(fh), nullptr, 0, 0), c.result);
        if (c.result == 0) {
            std::vector<uint8_t> got(16);
            got.resize(_lread(fh, got.data(), static_cast<UINT>(got.size())));
            EXPECT_EQ(got, levels);
        }
        EXPECT_EQ(_lclose(fh), c.result == 0 ? 0 : HFILE_ERROR);
        if (!c.lower_number_freed) {
            EXPECT_EQ(_lclose(other), 0);
        }
        // Every number is free again.
        const HFILE next = _lcreat("next.tmp", 0);
        EXPECT_EQ(next, std::min(other, fh));
        _lclose(next);
        EXPECT_TRUE(IsHardwareInputEnabled());
    }
    EXPECT_TRUE(Boxes().empty());
}

// While the program runs: its window titled "VidoDude" is a captioned
// pop-up at 70,60 of 500 x 300 without scroll bars, active, with the mouse
// at 500,300 and kept inside it; the keyboard and mouse are disabled for
// everything else. The wait ends when the program ends, whether it
// finishes or the user stops it with Ctrl+C or by closing its window; a
// command 100 to the waiting dialog stops the program too, so that a file
// still being written is never taken. Afterwards the mouse is free and the
// input enabled again.
TEST_F(FscanrSpawn, ProgramWindowAndTheEndOfTheWait) {
    enum class End { Finishes, CtrlC, CloseWindow, Command100 };
    struct Case {
        const char* what;
        End end;
    };
    const Case cases[] = {
        {"the program finishes", End::Finishes},
        {"Ctrl+C in its window", End::CtrlC},
        {"its window closed", End::CloseWindow},
        {"command 100 to the waiting dialog", End::Command100},
    };
    // A window on the screen, so that the program gets a window of its own.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "FscanrTestDesk";
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND desk = CreateWindow("FscanrTestDesk", "Desk", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                   400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(desk, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInHold hold(path("serscan.hold"));
        const size_t runs_before = Runs().size();
        ResultWillBe({4, 5, 6});
        struct Seen {
            bool placed = false;
            LONG style = 0;
            RECT rect{};
            POINT cursor{}, clamped{};
            bool input_enabled = true;
            bool active = false;
        } seen;
        // The end comes once the window is in its place and the program
        // has noted its arguments, so that it is known to have run.
        pix::set_idle_hook([&] {
            const HWND con = FindWindow(nullptr, "VidoDude");
            if (seen.placed || con == 0 || Runs().size() == runs_before)
                return;
            RECT at{};
            GetWindowRect(con, &at);
            if (at.left != 70 || at.top != 60)
                return;
            seen.placed = true;
            seen.style = GetWindowLong(con, GWL_STYLE);
            GetWindowRect(con, &seen.rect);
            GetCursorPos(&seen.cursor);
            SetCursorPos(0, 0);
            GetCursorPos(&seen.clamped);
            seen.input_enabled = IsHardwareInputEnabled() != FALSE;
            seen.active = GetActiveWindow() == con;
            switch (c.end) {
            case End::Finishes:
                hold.release();
                break;
            case End::CtrlC:
                pixauto::press_key_named("Ctrl+C");
                break;
            case End::CloseWindow:
                PostMessage(con, WM_CLOSE, 0, 0);
                break;
            case End::Command100:
                PostMessage(pixauto::find_window_by_class("PixDialog"), WM_COMMAND, 100, 0);
                break;
            }
        });
        const int16_t result = Scan(0, {0, 0, 20, 20}, 50.0, false);
        pix::set_idle_hook({});

        ASSERT_TRUE(seen.placed);
        EXPECT_EQ(seen.style, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU));
        EXPECT_EQ(seen.rect.left, 70);
        EXPECT_EQ(seen.rect.top, 60);
        EXPECT_EQ(seen.rect.right, 570);
        EXPECT_EQ(seen.rect.bottom, 360);
        EXPECT_EQ(seen.cursor.x, 500);
        EXPECT_EQ(seen.cursor.y, 300);
        EXPECT_EQ(seen.clamped.x, 70);
        EXPECT_EQ(seen.clamped.y, 60);
        EXPECT_FALSE(seen.input_enabled);
        EXPECT_TRUE(seen.active);
        if (c.end == End::Finishes) {
            EXPECT_GT(result, 0);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_FALSE(std::filesystem::exists(path("image.pxf")));
        }
        EXPECT_TRUE(IsHardwareInputEnabled());
        POINT free_cursor{};
        SetCursorPos(3, 4);
        GetCursorPos(&free_cursor);
        EXPECT_EQ(free_cursor.x, 3);
        EXPECT_EQ(free_cursor.y, 4);
        std::filesystem::remove(path("image.pxf"));
    }
    EXPECT_EQ(Runs().size(), 4u);
    EXPECT_TRUE(Boxes().empty());
    DestroyWindow(desk);
}

} // namespace
