// A whole scan through the application: pixora started with the standard
// driver scanr.sdv and the scanner emulator on COM1, a scan of each mode
// driven through ScanPush as the scan control dialog drives it. The image
// the scan renders must be the one pxftool renders from the same raw scan,
// and the view must show it: on the 256-colour displays the file's pixels
// through its palette, on the 16-colour display their 8-colour reduction.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/menu_items.h"
#include "core/pixapp.h"
#include "emulator.h"
#include "pixora/pxfrec.h"
#include "pixora/scanrec.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "scan/scanpush.h"
#include "session.h"
#include "view_reference.h"

// POSIX leaves this declaration to the program; posix_spawn below gets it so that pxftool runs
// with the test's own environment.
extern char** environ;

namespace {

using view_reference::Bytes;

// A file that cannot be opened gives empty Bytes rather than an error; Parse then leaves the width
// at 0 and the size check after it fails.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs pxftool with the arguments; returns its exit status.
int Pxftool(const std::vector<std::string>& args) {
    // The strings must all be in place before argv takes pointers into them, because growing the
    // vector afterwards could move them.
    std::vector<std::string> all{PIXORA_PXFTOOL};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, so it cannot pass for the 0 of a
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The shown part of a rendered file: its descriptor and pixels.
struct Rendered {
    ImgDescTableRec desc{};
    Bytes palette;
    Bytes pixels;
    // Rows follow each other without padding: with a width of 200, pixel (3, 2) is byte 2 * 200 +
    // 3 = 403.
    uint8_t at(int x, int y) const { return pixels[size_t(y) * desc.width + size_t(x)]; }
};

// Takes the positions of palette and pixels from the descriptor in the file. A file shorter than
// PXF_DATA_POS gives a zeroed descriptor, and one that ends before its last pixel gives no pixels,
// so callers check the size and pixels before they use at().
Rendered Parse(const Bytes& file) {
    Rendered r;
    if (file.size() < PXF_DATA_POS)
        return r;
    std::memcpy(&r.desc, &file[PXF_DESC_POS], sizeof r.desc);
    r.palette.assign(file.begin() + r.desc.pal_offset, file.begin() + r.desc.pal_offset + 768);
    const size_t n = size_t(r.desc.width) * r.desc.height;
    if (file.size() >= r.desc.data_offset + n)
        r.pixels.assign(file.begin() + r.desc.data_offset, file.begin() + r.desc.data_offset + n);
    return r;
}

// One scan: mode is both the scan_mode setting and the index into kModeNames, and display 0 ends
// in Save As where 1 opens the view.
struct ScanCase {
    const char* name;
    const char* adapter;
    int16_t mode;
    int16_t dither;
    int16_t levels;
    int16_t display;
};

// The order is that of the scan_mode values 0 to 3, so a new mode has to keep its place here for
// pxftool to render the same one.
const char* const kModeNames[] = {"color", "gray", "optgray", "bw"};

class ScanSessionTest : public SessionTest {
  protected:
    // A window of the test's own whose message makes the scan, so that the
    // scan runs from the application's loop and the session's steps go on
    // inside its message boxes and dialogs.
    static LRESULT ScanStarter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // ScanPush runs its own boxes and dialogs before it returns, so result_ changes only when
        // the whole scan is over. That is what the waiting steps look for.
        if (msg == WM_USER) {
            result_ = ScanPush(hMainWnd, 0, 0, 200, 320);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // The window has no WS_VISIBLE style, so it receives messages without covering the pixels the
    // tests read from the display.
    static HWND MakeStarter() {
        WNDCLASS wc{};
        wc.lpfnWndProc = ScanStarter;
        wc.hInstance = hInst;
        wc.lpszClassName = "ScanStarter";
        RegisterClass(&wc);
        return CreateWindow("ScanStarter", "", 0, 0, 0, 1, 1, 0, 0, hInst, nullptr);
    }
    // Has to run once hScanState exists and before the WM_USER message is handled. At a resolution
    // of 50 the area of 200 x 320 given to ScanPush comes out as an image of 200 x 320 pixels.
    static void Settings(const ScanCase& c) {
        auto* s = static_cast<ScanStateRec*>(GlobalLock(hScanState));
        ASSERT_NE(s, nullptr);
        s->scan_mode = c.mode;
        s->dither = c.dither;
        s->levels = c.levels;
        s->display = c.display;
        s->x_resolution = s->y_resolution = 50.0f;
        GlobalUnlock(hScanState);
    }
    static bool Enabled(int command) {
        return (GetMenuState(GetMenu(hMainWnd), command, MF_BYCOMMAND) & MF_GRAYED) == 0;
    }

    // 99 means that ScanPush has not returned; the results expected here are 0, 2 and -1. It is
    // static because the window procedure has no test object to store it in.
    static inline int result_ = 99;
};

class ScanEndToEndTest : public ScanSessionTest, public ::testing::WithParamInterface<ScanCase> {};

// The calls up to Exit only queue steps; they are carried out inside Run, which is why the lambdas
// may refer to locals of the test. The scan's outcome is checked in the "check" step while the
// application is still up, and the transcript and the emulator's commands after it has ended.
TEST_P(ScanEndToEndTest, ScanRendersAsPxftoolAndIsShown) {
    const ScanCase& c = GetParam();
    UseAdapter(c.adapter);
    Jx100Emu emu;
    ASSERT_TRUE(emu.ok()) << emu.error();
    // The emulator's terminal path is known only once it has started, and the driver needs it
    // before the scan opens the port.
    setenv("PIXORA_COM1", emu.pty().c_str(), 1);
    SetIni("scanr", "sdv", "scanr.sdv");

    HWND starter = 0;
    ContinueAbout();
    Do("settings", [&] {
        ASSERT_NE(hSINFO, 0) << "the driver did not open";
        Settings(c);
        starter = MakeStarter();
        // Posted, not sent: this step must finish before the scan starts, since the next steps
        // answer the boxes that ScanPush puts up. A sent message would run the scan inside this
        // step.
        PostMessage(starter, WM_USER, 0, 0);
    });
    Answer("Scan", "OK");
    if (c.display == 0) {
        // The scan ends in Save As, which is left with Cancel.
        Then("Save As", [] {
            // This step is tried again until it returns true. The dialog may not be up yet, and
            // after the click on control 2, Cancel, ScanPush still has to return.
            const HWND dlg = pixauto::find_window(" Save As ");
            if (dlg != 0)
                pixauto::click(pixauto::find_control(dlg, 2));
            return result_ != 99;
        });
    } else {
        WaitFor("scan done", [] { return result_ != 99; });
    }
    Do("check", [&] {
        ASSERT_EQ(result_, 0);
        const Bytes scanned = ReadFile("scan.pxf");
        // image.pxf is the raw scan that ScanPush left behind. A dithered colour case with 64
        // levels becomes: render image.pxf expected.pxf --mode color --levels 64 --dither.
        std::vector<std::string> args{
            "render",           "image.pxf", "expected.pxf",          "--mode",
            kModeNames[c.mode], "--levels",  std::to_string(c.levels)};
        if (c.dither != 0)
            args.push_back("--dither");
        ASSERT_EQ(Pxftool(args), 0);
        // The whole files are compared, so a difference in descriptor or palette fails as well as
        // one in the pixels.
        EXPECT_EQ(scanned, ReadFile("expected.pxf")) << "scan.pxf differs from pxftool render";

        const Rendered im = Parse(scanned);
        ASSERT_EQ(im.desc.width, 200);
        ASSERT_EQ(im.desc.height, 320);
        ASSERT_FALSE(im.pixels.empty());
        EXPECT_NE(std::string(OpenName).find("\\SCAN.PXF"), std::string::npos) << OpenName;
        // Without a view there are no pixels to compare. The return leaves only this step; Exit
        // and the checks after Run still follow.
        if (c.display == 0) {
            EXPECT_EQ(hWnd_ViewWnd, 0);
            EXPECT_EQ(bSaveEnabled, 1);
            EXPECT_EQ(image_active, 0);
            EXPECT_TRUE(Enabled(IDM_SCAN));
            EXPECT_TRUE(Enabled(IDM_OPEN));
            return;
        }
        ASSERT_NE(hWnd_ViewWnd, 0);
        EXPECT_EQ(image_active, 1);
        EXPECT_FALSE(Enabled(IDM_SCAN));
        for (int cmd : {IDM_OPEN, IDM_SAVEAS, IDM_SAVE, IDM_CLOSE})
            EXPECT_TRUE(Enabled(cmd)) << cmd;
        // Paint messages still waiting have to be handled first, or the display would be read
        // before the view is drawn.
        pixauto::pump_until_idle();

        RECT rc;
        GetClientRect(hWnd_ViewWnd, &rc);
        POINT o{0, 0};
        ClientToScreen(hWnd_ViewWnd, &o);
        // Only the part common to window and image is compared: a client area of 180 x 400 would
        // give 180 x 320. The two size checks below keep a tiny window from passing with hardly a
        // pixel compared.
        const int w = rc.right < im.desc.width ? rc.right : im.desc.width;
        const int h = rc.bottom < im.desc.height ? rc.bottom : im.desc.height;
        ASSERT_GT(w, 100);
        ASSERT_GT(h, 100);
        const RECT screen{o.x, o.y, static_cast<int16_t>(o.x + w), static_cast<int16_t>(o.y + h)};
        const Bytes shown = view_reference::ScreenIndices(screen);
        const bool sixteen = std::string(c.adapter) == "ega16";
        // Stops after five wrong pixels, so that a wholly wrong view does not flood the log.
        int bad = 0;
        for (int y = 0; y < h && bad < 5; ++y)
            for (int x = 0; x < w && bad < 5; ++x) {
                // The 256-colour displays show the file's index itself. On the 16-colour one a
                // colour pixel is dithered from its palette entry and its position, while a gray
                // level is scaled to eight steps: with 64 levels, 8 becomes 1 and 63 becomes 63 *
                // 8 / 64 = 7.
                const uint8_t v = im.at(x, y);
                uint8_t want = v;
                if (sixteen)
                    want = im.desc.image_class == PXF_CLASS_COLOR
                               ? view_reference::Bayer8(&im.palette[3 * size_t(v)], x, y)
                               : static_cast<uint8_t>(v * 8 / im.desc.levels);
                if (shown[size_t(y) * w + x] != want) {
                    ADD_FAILURE() << "view pixel (" << x << ", " << y
                                  << "): " << int(shown[size_t(y) * w + x]) << ", expected "
                                  << int(want);
                    ++bad;
                }
            }
        // Matching indices do not prove matching colours, so the display's palette is compared
        // with the file's too.
        if (!sixteen && im.desc.image_class == PXF_CLASS_COLOR) {
            EXPECT_EQ(view_reference::Dac(), im.palette);
        }
    });
    if (c.display != 0) {
        // With the image shown Exit asks first; Cancel keeps everything.
        Menu({"&File", "E&xit"});
        Answer(" Exit ", "Cancel");
        Do("still shown", [] {
            EXPECT_NE(hWnd_ViewWnd, 0);
            EXPECT_EQ(image_active, 1);
        });
    }
    Exit();
    Run();
    EXPECT_TRUE(StepsDone());
    if (c.display != 0) {
        // Asked once for the Exit that was cancelled and once for the final one.
        EXPECT_EQ(TranscriptWith("text=\"Exit without saving image?\"").size(), 2u);
        // OK closes the image before the main window goes.
        const std::vector<std::string> gone = TranscriptWith("action=destroyed");
        const auto view = std::find_if(gone.begin(), gone.end(), [](const std::string& l) {
            return l.find("class=\"ViewWnd\"") != std::string::npos;
        });
        const auto main = std::find_if(gone.begin(), gone.end(), [](const std::string& l) {
            return l.find("class=\"Pixora\"") != std::string::npos;
        });
        // If the view was never destroyed, view is the end iterator and the comparison fails; if
        // the main window is absent, the second condition fails.
        EXPECT_TRUE(view < main && main != gone.end());
    }
    const std::vector<std::string> cmds = emu.commands();
    // The command holds left, width, top and height in scanner steps of two bed pixels, so 200 x
    // 320 from the corner becomes 0, 100, 0, 160.
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "A00,100,0,160;"), cmds.end());
}

// Close after a scan takes the image away: Save, Save As and Close gray,
// Scan and Open come back.
TEST_F(ScanSessionTest, CloseAfterAScanGraysTheImageCommands) {
    UseAdapter("vga256");
    Jx100Emu emu;
    ASSERT_TRUE(emu.ok()) << emu.error();
    setenv("PIXORA_COM1", emu.pty().c_str(), 1);
    SetIni("scanr", "sdv", "scanr.sdv");
    ContinueAbout();
    Do("scan", [] {
        // Settings reads only the numbers, so name and adapter stay empty: black and white, no
        // dither, 2 levels, shown in the view.
        Settings(ScanCase{"", "", 3, 0, 2, 1});
        PostMessage(MakeStarter(), WM_USER, 0, 0);
    });
    Answer("Scan", "OK");
    // Close may be chosen only after ScanPush has returned, otherwise the menu would be used in
    // the middle of the scan.
    WaitFor("shown", [] { return result_ != 99; });
    Do("shown", [] {
        ASSERT_EQ(result_, 0);
        EXPECT_NE(hWnd_ViewWnd, 0);
    });
    Menu({"&File", "&Close"});
    Do("closed", [] {
        EXPECT_EQ(hWnd_ViewWnd, 0);
        EXPECT_EQ(image_active, 0);
        EXPECT_EQ(bSaveEnabled, 0);
        EXPECT_EQ(fi, 0);
        for (int cmd : {IDM_SAVE, IDM_SAVEAS, IDM_CLOSE})
            EXPECT_FALSE(Enabled(cmd)) << cmd;
        for (int cmd : {IDM_SCAN, IDM_OPEN})
            EXPECT_TRUE(Enabled(cmd)) << cmd;
    });
    Exit();
    Run();
    EXPECT_TRUE(StepsDone());
}

// A scan that does not get to the image: declined, too little disk space,
// or a driver that fails. Each leaves Scan and Open usable and shows no
// image; a declined scan touches no file. A black-and-white line lost is
// told by the application's own box alone.
struct FailCase {
    const char* name;
    int16_t mode;
    const char* answer;              // to "Continue with scan?"
    uint64_t free_bytes;             // 0: the host's own figure
    std::vector<std::string> faults; // the emulator's
    int result;
    std::vector<std::string> boxes; // the texts of the boxes after the question
};

// The texts of the message boxes shown so far, but for the scan's question
// and the Exit question.
std::vector<std::string> FailureBoxes() {
    std::vector<std::string> texts;
    const std::string field = " text=\"";
    for (const std::string& line : PixTest_Transcript()) {
        if (line.rfind("msgbox ", 0) != 0 || line.find("caption=\"Scan\"") != std::string::npos ||
            line.find("caption=\" Exit \"") != std::string::npos)
            continue;
        const size_t from = line.find(field);
        const size_t to = line.find("\" buttons=", from);
        if (from != std::string::npos && to != std::string::npos)
            texts.push_back(line.substr(from + field.size(), to - from - field.size()));
    }
    return texts;
}

class ScanPushFailureTest : public ScanSessionTest,
                            public ::testing::WithParamInterface<FailCase> {};

TEST_P(ScanPushFailureTest, NoImageAndScanStaysPossible) {
    const FailCase& f = GetParam();
    UseAdapter("vga256");
    std::vector<std::string> options;
    for (const std::string& fault : f.faults) {
        options.push_back("--fault");
        options.push_back(fault);
    }
    Jx100Emu emu(options);
    ASSERT_TRUE(emu.ok()) << emu.error();
    setenv("PIXORA_COM1", emu.pty().c_str(), 1);
    SetIni("scanr", "sdv", "scanr.sdv");
    if (f.free_bytes != 0)
        PixTest_SetDiskSpace(uint64_t(1) << 30, f.free_bytes);

    std::string need_text;
    ContinueAbout();
    Do("scan", [&] {
        Settings(ScanCase{"", "", f.mode, 0, f.mode == 3 ? int16_t(2) : int16_t(254), 1});
        if (f.free_bytes != 0) {
            DOSDISKFREE df{};
            ASSERT_EQ(DosGetDiskFree(0, &df), 0);
            const long have =
                long(df.avail_clusters) * df.sectors_per_cluster * df.bytes_per_sector;
            // Colour: three bytes a pixel raw and one rendered, 200 x 320 pixels.
            need_text = "DISK: Need 256128 bytes Have " + std::to_string(have) + " bytes free";
        }
        PostMessage(MakeStarter(), WM_USER, 0, 0);
    });
    Answer("Scan", f.answer);
    // Every message the failure shows is answered OK as it comes.
    Then("the outcome", [] {
        if (pixauto::find_window_by_class("PixMessageBox") != 0)
            pixauto::answer_message_box("OK");
        return result_ != 99;
    });
    Do("check", [&] {
        EXPECT_EQ(result_, f.result);
        EXPECT_EQ(hWnd_ViewWnd, 0);
        EXPECT_EQ(image_active, 0);
        EXPECT_TRUE(Enabled(IDM_SCAN));
        EXPECT_TRUE(Enabled(IDM_OPEN));
        if (f.result == 2) {
            EXPECT_FALSE(std::filesystem::exists("scan.pxf"));
            EXPECT_FALSE(std::filesystem::exists("image.pxf"));
        }
        EXPECT_EQ(FailureBoxes(),
                  need_text.empty() ? f.boxes : std::vector<std::string>{need_text});
    });
    Exit();
    Run();
    EXPECT_TRUE(StepsDone());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ScanPushFailureTest,
    ::testing::Values(
        FailCase{"Declined", 0, "Cancel", 0, {}, 2, {}},
        FailCase{"DiskShort", 0, "OK", 200000, {}, -1, {}},
        FailCase{"DriverFails",
                 0,
                 "OK",
                 0,
                 {"nak@1"},
                 -1,
                 {"Failed Identify Command [M]", "FAILED ScanToFile"}},
        // Byte 50 is the ACK of a line.
        FailCase{"BlackAndWhiteLineLost", 3, "OK", 0, {"close@50"}, -1, {"FAILED ScanToFile"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two ega16 rows cover both reductions in the pixel check, the dithered colour and the scaled
// gray. The names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ScanEndToEndTest,
                         ::testing::Values(ScanCase{"ColourVga", "vga256", 0, 0, 254, 1},
                                           ScanCase{"ColourDitheredSaveAs", "vga256", 0, 1, 64, 0},
                                           ScanCase{"Colour8514", "8514", 0, 1, 254, 1},
                                           ScanCase{"ColourEga", "ega16", 0, 0, 254, 1},
                                           ScanCase{"Gray", "vga256", 1, 0, 64, 1},
                                           ScanCase{"GraySaveAs", "vga256", 1, 0, 256, 0},
                                           ScanCase{"GrayDithered", "vga256", 1, 1, 256, 1},
                                           ScanCase{"GrayEga", "ega16", 1, 0, 64, 1},
                                           ScanCase{"OptGray", "vga256", 2, 0, 64, 1},
                                           ScanCase{"OptGraySaveAs", "8514", 2, 0, 16, 0},
                                           ScanCase{"BlackAndWhite", "vga256", 3, 0, 2, 1},
                                           ScanCase{"BlackAndWhiteSaveAs", "vga256", 3, 0, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
