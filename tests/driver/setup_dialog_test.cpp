// The driver's setup dialog "SETUP_SCAN" and its sub-dialogs, taken from the
// probe module's copy of the driver and driven through the automation API
// as a user would: the copy of ScanState written back only on OK, the
// numeric fields and their scroll bars, the status lines, WIN.INI, and the
// lock and allocation failures.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "app_fixture.h"
#include "pixplat/automation.h"
#include "probe.h"
#include "scanr_host.h"

namespace {

// Control ids of the templates.
constexpr int kSetupOk = 100, kSetupCancel = 101, kSetSerial = 121, kRom = 124, kSetGamma = 126;
constexpr int kColor = 133, kOptGray = 134, kGray = 135, kBW = 136, kDisplay = 144;
// The three resolution buttons have consecutive ids, and the tests reach them as kRes50 + i. The
// status lines likewise run from kStatus to kStatus + 6.
constexpr int kRes50 = 200, kRes100 = 201, kRes200 = 202, kStatus = 500;
// Ids shared by the mode sub-dialogs. The colour dialog's check box is the exception: the tests
// click it as 100.
constexpr int kSubCheck = 105, kSubEdit = 400, kSubScroll = 600, kSubOk = 900, kSubCancel = 104;
constexpr int kCom2 = 301, kSerialOk = 101;
// Ids are unique within one template only: 301 is a port in the serial dialog and a gamma choice
// here, and 101 is OK there but Cancel in the setup dialog. A click therefore has to name the
// right window as well as the id.
constexpr int kGammaOn = 301, kGammaOk = 106;

const char kSetupTitle[] = "Setup Sharp JX-100";

using Step = std::function<void()>;

// Runs one step in each idle turn of the program, which comes inside the
// dialogs' own loops too, so that every step sees what the one before it
// set off. A message box on the screen is answered with OK first. Once the
// steps are done, a dialog still on the screen is closed with Esc so that
// the test ends; left_open() tells.
class StepRunner {
  public:
    // The hook keeps a pointer to this object, which is why the object can be neither copied nor
    // assigned and has to outlive the dialog it drives.
    explicit StepRunner(std::vector<Step> steps) : steps_(std::move(steps)) {
        pix::set_idle_hook([this] { turn(); });
    }
    // Takes the hook out, since a later idle turn would otherwise call into a destroyed runner.
    ~StepRunner() { pix::set_idle_hook({}); }
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    bool left_open() const { return left_open_; }

  private:
    void turn() {
        // Answering a box uses up a turn but no step, so a test's list of steps need not say where
        // a message box comes up.
        if (pixauto::find_window_by_class("PixMessageBox") != 0) {
            pixauto::answer_message_box("OK");
            return;
        }
        if (next_ < steps_.size()) {
            // The step is copied and next_ moved on before the call, because a step can open a
            // dialog whose own loop comes back into turn(). With next_ still unchanged, that inner
            // turn would run the same step again.
            const Step step = steps_[next_++];
            step();
            return;
        }
        // Only turns with an active window count. The first ten let a closing dialog finish; from
        // the eleventh on, each such turn presses Esc, so a sub-dialog and the setup dialog
        // beneath it can be closed one after the other.
        if (GetActiveWindow() != 0 && ++turns_after_ > 10) {
            left_open_ = true;
            pixauto::press_key_named("Esc");
        }
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    int turns_after_ = 0;
    bool left_open_ = false;
};

// Has the same settings that the open test expects in ScanState after a successful open. The
// braces zero the remaining fields, so that records built from this one can be compared byte by
// byte.
ScanStateRec DefaultState() {
    ScanStateRec s{};
    s.display = 1;
    s.scan_mode = SCAN_MODE_COLOR;
    s.reserved_triplet[0] = s.reserved_triplet[1] = s.reserved_triplet[2] = 40;
    s.threshold = 128;
    s.positive = 1;
    s.levels = 256;
    s.x_resolution = 50.0f;
    s.y_resolution = 50.0f;
    s.width = 280;
    s.height = 456;
    return s;
}

// Compares whole records, reserved fields and tail included, so a stray write to a field that no
// control shows is noticed too.
bool SameState(const ScanStateRec& a, const ScanStateRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A missing key gives "(none)", which tells a key that was never written from one written as "0".
std::string Profile(const char* key) {
    char buf[32];
    GetProfileString("scanr", key, "(none)", buf, sizeof buf);
    return buf;
}

// Counts the transcript lines that contain the text, a line with two matches counting once. The
// count runs from the last PixTest_ClearTranscript, so a test with several cases clears the
// transcript before each one.
int CountLines(const std::string& part) {
    int n = 0;
    for (const std::string& line : PixTest_Transcript())
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

int Beeps() {
    return CountLines("beep type=");
}

// Builds the text by which the transcript records a message box. The captions must match to the
// space: " Scan Driver Message " and " ScanDriver Message " both occur.
std::string DriverBox(const char* caption, const std::string& text) {
    return std::string("msgbox caption=\"") + caption + "\" text=\"" + text + "\"";
}

// Looked up afresh at each call, since every run of the dialog makes a new window.
HWND SetupWnd() {
    return pixauto::find_window(kSetupTitle);
}

// Without a dialog there is no control: 0 goes through to the caller, and Click reports it as a
// failure.
HWND Control(HWND dlg, int id) {
    return dlg != 0 ? pixauto::find_control(dlg, id) : 0;
}

std::string Text(HWND dlg, int id) {
    return pixauto::window_text(Control(dlg, id));
}

// A missing control is recorded as a failure without ending the test, so the steps after it still
// run and the dialogs still get closed.
void Click(HWND dlg, int id) {
    const HWND ctl = Control(dlg, id);
    EXPECT_NE(ctl, 0) << "no control " << id;
    if (ctl != 0)
        pixauto::click(ctl);
}

// The active window is the sub-dialog that a step opened.
void ClickSub(int id) {
    // Belongs in a later step than the click that opens the sub-dialog; within that same step the
    // sub-dialog is not there to be the active window.
    Click(GetActiveWindow(), id);
}

std::string SubText(int id) {
    return Text(GetActiveWindow(), id);
}

// Scroll bar 600 of the sub-dialog: its up arrow, its down arrow, or the
// shaft between them (a page step).
enum class Scroll { Up, Down, Page };

// The assertion leaves only this function when the bar is missing; the remaining steps go on.
void ClickScroll(Scroll where) {
    const HWND bar = Control(GetActiveWindow(), kSubScroll);
    ASSERT_NE(bar, 0);
    RECT r;
    GetClientRect(bar, &r);
    const int x = r.right / 2;
    // Two pixels from the top hits the up arrow, and the third pixel row from the bottom hits the
    // down arrow. In a bar 100 high the clicks land at 2, 97 and, for the page step, 50.
    const int y = where == Scroll::Up ? 2 : where == Scroll::Down ? r.bottom - 3 : r.bottom / 2;
    pixauto::click_at(bar, x, y);
}

// Runs the dialogs without opening the driver: SetUp hands the probe module its globals, has it
// create its block list and gets pointers to its variables, so a test can set the port, speed or
// ROM text directly and read them back afterwards.
class SetupDialog : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // checked here before anything is built on it.
        if (HasFatalFailure())
            return;
        lib_ = LoadLibrary("drvprobe.sdv");
        // LoadLibrary reports an error as a value below 32, so a test against 0 would not be
        // enough.
        ASSERT_GE(lib_, 32);
        Get(SetGlobals, "ProbeSetGlobals");
        Get(CreateList, "ProbeCreateList");
        Get(DrvImplode, "ProbeImplode");
        Get(Count, "ProbeListCount");
        Get(DialogState, "ProbeDialogState");
        setup_proc_ = reinterpret_cast<DLGPROC>(GetProcAddress(lib_, "SDV_ScanSetupDialog"));
        ASSERT_NE(setup_proc_, nullptr);
        // The globals come first, then the list: the setup dialog's copy of ScanState is tracked
        // in that list, so both must be there before a dialog runs.
        SetGlobals(0, hScanState, lib_, hInst);
        ASSERT_NE(CreateList(), nullptr);
        // Fills drv_ with pointers to the module's own variables; the resets below write through
        // them and must come after it.
        DialogState(&drv_);
        *drv_.ser_port = 0;
        *drv_.ser_mode = 0;
        *drv_.bGammaTable = 0;
        // With no ROM text the dialog shows "Not Yet Acquired", and with no threshold text its
        // last status line stays at "Threshold ". Tests that expect these rely on the reset.
        drv_.rom_version[0] = '\0';
        drv_.thresh_text[0] = '\0';
        // Gives the 15 entries different values, 100 to 114, so that a lost or exchanged entry
        // shows when the OK test reads them again.
        for (int i = 0; i < 15; ++i)
            drv_.line[i] = static_cast<uint16_t>(100 + i);
        SetState(DefaultState());
        PixTest_SetMoveOnLock(true);
        // Comes last, so that the beeps and boxes a test counts are its own.
        PixTest_ClearTranscript();
    }
    void TearDown() override {
        PixTest_SetMoveOnLock(false);
        // A test that ends early may leave a failure armed, which would then strike in the cleanup
        // below or in the next test.
        PixTest_FailGlobalLock(0);
        PixTest_FailGlobalAlloc(0);
        PixTest_ClearMessageBoxAnswers();
        // The pointer is still null if SetUp stopped before fetching it. The call must come before
        // FreeLibrary, because the function is in that library.
        if (DrvImplode != nullptr)
            DrvImplode();
        if (lib_ >= 32)
            FreeLibrary(lib_);
        AppTest::TearDown();
    }

    // F is deduced from the pointer passed in, so the export is cast to the type declared for it.
    // Nothing checks that the export really has that signature; a change to one has to be made to
    // the other.
    template <typename F> void Get(F*& f, const char* name) {
        f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        ASSERT_NE(f, nullptr) << name;
    }

    // Runs the setup dialog as the application does, owned by nothing here,
    // with the steps; returns its result. Afterwards neither record is
    // locked and the driver's list holds nothing.
    int RunSetup(std::vector<Step> steps) {
        int result;
        {
            // The inner scope ends the runner, and with it the idle hook, before the checks below
            // are made.
            StepRunner runner(std::move(steps));
            // Does not return until the dialog has closed; the steps run meanwhile, from the idle
            // turns inside it. That is why they may capture the caller's locals by reference.
            result = DialogBox(lib_, "SETUP_SCAN", 0, setup_proc_);
            EXPECT_FALSE(runner.left_open()) << "a dialog was still open after the last step";
        }
        // These three checks follow every run, whether it ended with OK, Cancel or a failure while
        // opening, so each test that uses RunSetup also covers the release of the copy.
        EXPECT_EQ(GlobalFlags(hScanState) & GMEM_LOCKCOUNT, 0u);
        EXPECT_EQ(Count(), 0) << "the copy of ScanState was not freed";
        EXPECT_EQ(*drv_.hTmpState, 0);
        return result;
    }

    // Stays 0 until the load, which is how TearDown knows that there is nothing to free.
    HINSTANCE lib_ = 0;
    DLGPROC setup_proc_ = nullptr;
    // Points into the library's data, so it is of use only while the library is loaded.
    ProbeDialogRefs drv_{};
    void (*SetGlobals)(HWND, HGLOBAL, HINSTANCE, HINSTANCE) = nullptr;
    RMListHdr* (*CreateList)() = nullptr;
    void (*DrvImplode)() = nullptr;
    int (*Count)() = nullptr;
    void (*DialogState)(ProbeDialogRefs*) = nullptr;
};

// Each sub-dialog is left with OK so that its change really reaches the setup dialog; only the
// setup dialog itself is cancelled. The status lines prove the changes arrived, as otherwise an
// unchanged ScanState would show nothing.
TEST_F(SetupDialog, CancelAfterChangesInEverySubDialogLeavesEverythingAsItWas) {
    const ScanStateRec before = GetState();
    const int result = RunSetup({
        [&] {
            // The copy stays locked while the dialog is up; ScanState does not.
            EXPECT_EQ(GlobalFlags(*drv_.hTmpState) & GMEM_LOCKCOUNT, 1u);
            EXPECT_EQ(GlobalFlags(hScanState) & GMEM_LOCKCOUNT, 0u);
            Click(SetupWnd(), kBW);
        },
        [&] { ClickSub(kSubCheck); },
        [&] { ClickSub(kSubOk); },
        [&] { Click(SetupWnd(), kSetSerial); },
        [&] { ClickSub(kCom2); },
        [&] { ClickSub(kSerialOk); },
        [&] { Click(SetupWnd(), kSetGamma); },
        [&] { ClickSub(kGammaOn); },
        [&] { ClickSub(kGammaOk); },
        [&] { Click(SetupWnd(), kRes200); },
        [&] { Click(SetupWnd(), kDisplay); },
        [&] {
            // The sub-dialogs changed the copy, as the status lines show.
            EXPECT_EQ(Text(SetupWnd(), kStatus + 0), "BW");
            EXPECT_EQ(Text(SetupWnd(), kStatus + 2), "Negative Image");
            EXPECT_EQ(Text(SetupWnd(), kStatus + 3), "Gamma On");
            EXPECT_EQ(Text(SetupWnd(), kStatus + 5), "COM2 ");
            Click(SetupWnd(), kSetupCancel);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(SameState(GetState(), before));
    // The port is back at 0 although the status line had shown COM2, and the "(none)" below means
    // that Cancel wrote no key at all, not even the old values.
    EXPECT_EQ(*drv_.ser_port, 0);
    EXPECT_EQ(Profile("sport"), "(none)");
    EXPECT_EQ(Profile("sbaud"), "(none)");
}

TEST_F(SetupDialog, OkTakesTheCopyBackAndWritesPortAndSpeed) {
    ScanStateRec before = DefaultState();
    before.reserved_tail[3] = 0x5A; // bytes the dialog has no control for
    SetState(before);
    *drv_.ser_mode = 0;
    const int result = RunSetup({
        [&] { Click(SetupWnd(), kBW); },
        [&] { ClickSub(kSubOk); },
        [&] { Click(SetupWnd(), kSetSerial); },
        [&] { ClickSub(kCom2); },
        [&] { ClickSub(kSerialOk); },
        [&] { Click(SetupWnd(), kSetupOk); },
    });
    EXPECT_EQ(result, 1);
    ScanStateRec want = before;
    // Going through the b/w dialog with OK sets two fields even when nothing is changed in it: the
    // mode, and the levels, which drop from 256 to 2. All other bytes must equal the start.
    want.scan_mode = SCAN_MODE_BW;
    want.levels = 2;
    EXPECT_TRUE(SameState(GetState(), want));
    // COM2 is stored as 1. The speed was not touched, yet its 0 is written to WIN.INI along with
    // the port.
    EXPECT_EQ(*drv_.ser_port, 1);
    EXPECT_EQ(*drv_.ser_mode, 0);
    EXPECT_EQ(Profile("sport"), "1");
    EXPECT_EQ(Profile("sbaud"), "0");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(drv_.line[i], 100 + i) << "the gamma curves come back as they went";
}

TEST_F(SetupDialog, ModeDialogsStoreTheirSettingsOnOk) {
    struct Case {
        const char* name;
        int button;
        Step change; // inside the sub-dialog, before OK
        ScanStateRec start;
        int16_t mode, levels, dither, positive, threshold;
    };
    // Levels, dither and positive all differ from the defaults here, so the rows show what each
    // dialog touches. From this start colour gives 256 levels, dither 0 and positive 1, while opt
    // gray also gives 256 levels but leaves dither at 1 and positive at 0.
    ScanStateRec bw = DefaultState();
    bw.scan_mode = SCAN_MODE_BW;
    bw.levels = 2;
    bw.positive = 0;
    bw.dither = 1;
    const Case cases[] = {
        {"colour from b/w, dither on", kColor, [] { ClickSub(100); }, bw, 0, 256, 0, 1, 128},
        {"gray, dither on", kGray, [] { ClickSub(kSubCheck); }, DefaultState(), 1, 256, 1, 1, 128},
        {"opt gray keeps dither", kOptGray, [] {}, bw, 2, 256, 1, 0, 128},
        {"b/w, positive off", kBW, [] { ClickSub(kSubCheck); }, DefaultState(), 3, 2, 0, 0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetState(c.start);
        // The change is a step of its own between opening and OK. For opt gray it is empty and
        // merely uses up one turn.
        const int result = RunSetup({
            [&] { Click(SetupWnd(), c.button); },
            c.change,
            [&] { ClickSub(kSubOk); },
            [&] { Click(SetupWnd(), kSetupOk); },
        });
        EXPECT_EQ(result, 1);
        const ScanStateRec s = GetState();
        EXPECT_EQ(+s.scan_mode, c.mode);
        EXPECT_EQ(+s.levels, c.levels);
        EXPECT_EQ(+s.dither, c.dither);
        EXPECT_EQ(+s.positive, c.positive);
        EXPECT_EQ(+s.threshold, c.threshold);
    }
}

// The b/w mode leaves levels at 2, and the other three dialogs then offer 256 in their field. That
// is display only: after Cancel the stored number is still 2.
TEST_F(SetupDialog, TwoLevelsAreOfferedAs256) {
    ScanStateRec s = DefaultState();
    s.scan_mode = SCAN_MODE_BW;
    s.levels = 2;
    for (int button : {kColor, kGray, kOptGray}) {
        SCOPED_TRACE(button);
        SetState(s);
        std::string shown;
        const int result = RunSetup({
            [&] { Click(SetupWnd(), button); },
            [&] {
                // Read inside the step, because the field no longer exists once RunSetup has
                // returned.
                shown = SubText(kSubEdit);
                ClickSub(kSubCancel);
            },
            [&] { Click(SetupWnd(), kSetupCancel); },
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(shown, "256");
        EXPECT_EQ(+GetState().levels, 2);
    }
}

// Tab takes the focus away from the field, which sets off the check. The range is 2 to 256; a
// refused entry beeps once and the field goes back to the 256 it held before.
TEST_F(SetupDialog, GrayShadesFieldTakesOnlyANumberInRange) {
    struct Case {
        const char* typed;
        const char* shown; // after the field has lost the focus
        int beeps;
        bool good;      // the number is taken
        int16_t levels; // after OK
    };
    const Case cases[] = {
        {"300", "256", 1, false, 256},   // out of range
        {"12a", "256", 1, false, 256},   // not a number
        {"-5", "256", 1, false, 256},    // a number, out of range
        {"1-", "256", 1, false, 256},    // the sign only in front
        {"", "256", 1, false, 256},      // nothing typed
        {"2", "2", 0, true, 2},          // the range's ends
        {"256", "256", 0, true, 256},    // (both)
        {"100", "100", 0, true, 100},    // a good number
        {"0123x", "0123", 1, true, 123}, // the field refuses a fifth character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetState(DefaultState());
        PixTest_ClearTranscript();
        std::string shown;
        bool ok_has_focus = false;
        const int result = RunSetup({
            [&] { Click(SetupWnd(), kGray); },
            // The dialog opens with the number selected in the field.
            [&] { pixauto::press_key_named("Delete"); },
            [&] { pixauto::type_text(c.typed); },
            [&] { pixauto::press_key_named("Tab"); },
            [&] {
                // The text and the focus are read before the click on OK, which closes the dialog.
                shown = SubText(kSubEdit);
                ok_has_focus = GetFocus() == Control(GetActiveWindow(), kSubOk);
                ClickSub(kSubOk);
            },
            [&] {
                // The status line is made from the stored number and not from the typed text:
                // "0123" in the field gives "Gray Shades 123".
                EXPECT_EQ(Text(SetupWnd(), kStatus + 1), "Gray Shades " + std::to_string(c.levels));
                Click(SetupWnd(), kSetupOk);
            },
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(shown, c.shown);
        // The count covers the whole run, so a good entry also shows that neither OK button beeps.
        EXPECT_EQ(Beeps(), c.beeps);
        EXPECT_EQ(ok_has_focus, c.good) << "a good number gives the focus to OK";
        EXPECT_EQ(+GetState().levels, c.levels);
        EXPECT_EQ(+GetState().scan_mode, SCAN_MODE_GRAY);
    }
}

TEST_F(SetupDialog, ScrollBarStepsByOneWithinTheRange) {
    struct Case {
        const char* name;
        int button;
        int16_t start; // threshold for b/w, levels otherwise
        Scroll where;
        const char* shown;
        int beeps;
    };
    // The range is 0 to 255 for the threshold and 2 to 256 for the levels. A step beyond an end
    // beeps and leaves the number, and a page step does nothing, not even beep. In the last row
    // levels of 2 are shown as 256, so one step down gives 255 and not 1.
    const Case cases[] = {
        {"b/w up at 255", kBW, 255, Scroll::Up, "255", 1},
        {"b/w down from 255", kBW, 255, Scroll::Down, "254", 0},
        {"b/w down at 0", kBW, 0, Scroll::Down, "0", 1},
        {"b/w up from 128", kBW, 128, Scroll::Up, "129", 0},
        {"b/w page step", kBW, 128, Scroll::Page, "128", 0},
        {"colour up at 256", kColor, 256, Scroll::Up, "256", 1},
        {"colour down from 3", kColor, 3, Scroll::Down, "2", 0},
        {"gray down at 2 shown as 256", kGray, 2, Scroll::Down, "255", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanStateRec s = DefaultState();
        if (c.button == kBW)
            s.threshold = c.start;
        else
            s.levels = c.start;
        SetState(s);
        PixTest_ClearTranscript();
        std::string shown;
        const int result = RunSetup({
            [&] { Click(SetupWnd(), c.button); },
            [&] { ClickScroll(c.where); },
            [&] {
                shown = SubText(kSubEdit);
                ClickSub(kSubOk);
            },
            [&] { Click(SetupWnd(), kSetupOk); },
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Beeps(), c.beeps);
        const ScanStateRec after = GetState();
        // What OK stored must be the number last shown, in whichever of the two fields this dialog
        // edits.
        EXPECT_EQ(std::to_string(c.button == kBW ? after.threshold : after.levels), c.shown);
    }
}

TEST_F(SetupDialog, ResolutionButtonFollowsTheIntegerPartOfTheResolution) {
    struct Case {
        float dpi;
        int checked;
    };
    // The fraction is cut off and not rounded: 100.5 becomes 100 and finds its button, while 199.9
    // becomes 199, matches none and falls back to the 50 button, as 75 and 0 do.
    const Case cases[] = {
        {50.0f, kRes50},   {75.0f, kRes50},  {100.0f, kRes100}, {100.5f, kRes100},
        {200.0f, kRes200}, {199.9f, kRes50}, {0.0f, kRes50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        ScanStateRec s = DefaultState();
        s.x_resolution = c.dpi;
        // Held at 50 throughout, which shows that the button follows the x resolution alone.
        s.y_resolution = 50.0f;
        SetState(s);
        // Starts at -1, so that a step that never ran fails the checks below instead of passing
        // for an unchecked button.
        int checked[3] = {-1, -1, -1};
        RunSetup({[&] {
            for (int i = 0; i < 3; ++i)
                checked[i] = pixauto::check_state(Control(SetupWnd(), kRes50 + i));
            Click(SetupWnd(), kSetupCancel);
        }});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(checked[i], kRes50 + i == c.checked ? 1 : 0) << kRes50 + i;
    }
}

TEST_F(SetupDialog, ResolutionAndDisplayGoIntoBothFieldsOfTheCopy) {
    struct Case {
        int button;
        float dpi;
    };
    // Both resolutions start at 100, so the 200 and 50 rows show that one button changes both, and
    // the 100 row that they stay. Display starts at 1 and a single click turns it to 0.
    for (const Case c : {Case{kRes100, 100.0f}, Case{kRes200, 200.0f}, Case{kRes50, 50.0f}}) {
        SCOPED_TRACE(c.button);
        ScanStateRec s = DefaultState();
        s.x_resolution = s.y_resolution = 100.0f;
        s.display = 1;
        SetState(s);
        int display_check = -1;
        EXPECT_EQ(RunSetup({
                      [&] { Click(SetupWnd(), c.button); },
                      [&] { Click(SetupWnd(), kDisplay); },
                      [&] {
                          display_check = pixauto::check_state(Control(SetupWnd(), kDisplay));
                          Click(SetupWnd(), kSetupOk);
                      },
                  }),
                  1);
        EXPECT_EQ(display_check, 0);
        const ScanStateRec after = GetState();
        EXPECT_EQ(+after.x_resolution, c.dpi);
        EXPECT_EQ(+after.y_resolution, c.dpi);
        EXPECT_EQ(+after.display, 0);
    }
}

TEST_F(SetupDialog, StatusLinesByMode) {
    struct Case {
        const char* name;
        int16_t mode, levels, dither, positive, gamma, threshold;
        int16_t ser_mode, ser_port;
        const char* rom;
        const char* lines[7];
    };
    // The third line depends on the mode: dither for colour and gray, "Dither N/A" for opt gray
    // whatever the field holds, and positive or negative for b/w. A gamma of 2 counts as on, and
    // mode 9 is treated as gray. The b/w rows have no number after "Threshold ", even with a
    // threshold of 100, because the b/w dialog has not been opened.
    const Case cases[] = {
        {"colour",
         0,
         256,
         1,
         1,
         1,
         128,
         0,
         0,
         "",
         {"Color", "Colors 256", "Dither On ", "Gamma On", "9600 Baud ", "COM1 ", " "}},
        {"gray",
         1,
         16,
         0,
         1,
         0,
         128,
         1,
         1,
         "JX-100 ROM 1.2",
         {"Gray", "Gray Shades 16", "Dither Off ", "Gamma Off ", "56K Baud ", "COM2 ", " "}},
        {"opt gray",
         2,
         64,
         1,
         1,
         0,
         128,
         0,
         0,
         "",
         {"Opt Gray", "Gray Shades 64", "Dither N/A", "Gamma Off ", "9600 Baud ", "COM1 ", " "}},
        {"b/w positive",
         3,
         2,
         0,
         1,
         2,
         100,
         0,
         1,
         "",
         {"BW", "Colors 2 ", "Positive Image", "Gamma On", "9600 Baud ", "COM2 ", "Threshold "}},
        {"b/w negative",
         3,
         2,
         1,
         0,
         0,
         0,
         0,
         0,
         "",
         {"BW", "Colors 2 ", "Negative Image", "Gamma Off ", "9600 Baud ", "COM1 ", "Threshold "}},
        {"unknown mode as gray",
         9,
         200,
         1,
         1,
         0,
         128,
         0,
         0,
         "",
         {"Gray", "Gray Shades 200", "Dither On ", "Gamma Off ", "9600 Baud ", "COM1 ", " "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanStateRec s = DefaultState();
        s.scan_mode = c.mode;
        s.levels = c.levels;
        s.dither = c.dither;
        s.positive = c.positive;
        s.gamma = c.gamma;
        s.threshold = c.threshold;
        SetState(s);
        *drv_.ser_mode = c.ser_mode;
        *drv_.ser_port = c.ser_port;
        // Writes straight into the driver's own buffer, so a new row's text has to fit there.
        std::strcpy(drv_.rom_version, c.rom);
        std::vector<std::string> lines;
        std::string rom;
        RunSetup({[&] {
            for (int i = 0; i < 7; ++i)
                lines.push_back(Text(SetupWnd(), kStatus + i));
            rom = Text(SetupWnd(), kRom);
            Click(SetupWnd(), kSetupCancel);
        }});
        // Fatal, because the loop below indexes the lines and they would be missing if the step
        // had never run.
        ASSERT_EQ(lines.size(), 7u);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << "line " << kStatus + i;
        EXPECT_EQ(rom, c.rom[0] != '\0' ? c.rom : "Not Yet Acquired");
    }
}

// The threshold line shows the text the B/W dialog last showed, nothing
// before it has been opened: a number typed there and cancelled appears
// once the lines are filled again (here by the gamma dialog's OK), though
// the copy keeps its threshold.
TEST_F(SetupDialog, ThresholdLineShowsTheTextLastShownInTheBWDialog) {
    ScanStateRec s = DefaultState();
    s.scan_mode = SCAN_MODE_BW;
    // Differs from both typed numbers, so a line made from the stored threshold would be
    // recognised as 90.
    s.threshold = 90;
    SetState(s);
    std::string before, after_cancel, after_gamma, after_ok;
    RunSetup({
        [&] {
            before = Text(SetupWnd(), kStatus + 6);
            Click(SetupWnd(), kBW);
        },
        [&] { pixauto::type_text("200"); },
        [&] { pixauto::press_key_named("Tab"); },
        [&] { ClickSub(kSubCancel); },
        [&] {
            after_cancel = Text(SetupWnd(), kStatus + 6);
            Click(SetupWnd(), kSetGamma);
        },
        [&] { ClickSub(kGammaOk); },
        [&] {
            after_gamma = Text(SetupWnd(), kStatus + 6);
            Click(SetupWnd(), kBW);
        },
        [&] { pixauto::type_text("201"); },
        [&] { pixauto::press_key_named("Tab"); },
        [&] { ClickSub(kSubOk); },
        [&] {
            after_ok = Text(SetupWnd(), kStatus + 6);
            Click(SetupWnd(), kSetupOk);
        },
    });
    EXPECT_EQ(before, "Threshold ");
    // Cancel does not fill the lines again, so the 200 typed in the b/w dialog cannot be seen yet;
    // the gamma dialog's OK brings it out.
    EXPECT_EQ(after_cancel, "Threshold ");
    EXPECT_EQ(after_gamma, "Threshold 200");
    EXPECT_EQ(after_ok, "Threshold 201");
    // Only the second visit, which ended with OK, stored its number; the 200 from the cancelled
    // one never got into the copy.
    EXPECT_EQ(+GetState().threshold, 201);
}

TEST_F(SetupDialog, FailuresWhileOpeningShowTheirTextAndCloseWithZero) {
    struct Case {
        const char* name;
        void (*inject)();
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"ScanState lock", [] { PixTest_FailGlobalLock(1); }, " Scan Driver Message ",
         "ssetup FAiled string lock "},
        {"copy allocation", [] { PixTest_FailGlobalAlloc(1); }, " ScanDriver Message ",
         "Failed Scanner Variable Creation"},
        // ScanState, then the copy's tracking record and node, then the copy.
        {"copy lock", [] { PixTest_FailGlobalLock(4); }, " Scan Driver Message ",
         "ssetup FAiled string lock "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetState(DefaultState());
        PixTest_ClearTranscript();
        // Armed last, directly before the run, because the failures are counted by call: a lock or
        // allocation made in between would shift which one fails.
        c.inject();
        // No steps are needed: the runner answers the message box, and the dialog ends by itself
        // with 0. RunSetup's own checks then show that the failed opening left no copy and no lock
        // behind.
        EXPECT_EQ(RunSetup({}), 0);
        PixTest_FailGlobalLock(0);
        PixTest_FailGlobalAlloc(0);
        EXPECT_EQ(CountLines(DriverBox(c.caption, c.text)), 1);
        EXPECT_EQ(CountLines("title=\"Setup Sharp JX-100\""), 0) << "the dialog never showed";
        EXPECT_TRUE(SameState(GetState(), DefaultState()));
    }
}

// A failed lock in a sub-dialog costs only that sub-dialog's change: the setup dialog stays up,
// and its OK still returns 1. If the lock fails in the setup dialog's own OK, the run ends with 0
// and the b/w choice made earlier is lost.
TEST_F(SetupDialog, FailedLocksInsideTheDialogsChangeNothing) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* caption;
        const char* text;
        int result;
    };
    const Step bw_then_fail_ok = [] {
        // Armed in the same step as the click, so that the next lock is the one made by OK and not
        // one from the sub-dialog before it.
        PixTest_FailGlobalLock(1);
        Click(SetupWnd(), kSetupOk);
    };
    const Case cases[] = {
        {"setup OK",
         {[] { Click(SetupWnd(), kBW); }, [] { ClickSub(kSubOk); }, bw_then_fail_ok},
         " Scan Driver Message ",
         "ssetup FAiled string lock ",
         0},
        {"b/w opening",
         {[] {
              PixTest_FailGlobalLock(1);
              Click(SetupWnd(), kBW);
          },
          [] {
              EXPECT_EQ(GetActiveWindow(), SetupWnd()) << "the b/w dialog closed";
              EXPECT_EQ(Text(SetupWnd(), kStatus), "Color");
              Click(SetupWnd(), kSetupOk);
          }},
         " Scan Driver Message ",
         "Dialog FAILED Scan State lock ",
         1},
        {"colour OK",
         {[] { Click(SetupWnd(), kColor); },
          [] {
              // Changes the check box first, so that there is something to lose when the lock
              // fails; the comparison with the defaults at the end shows that it was not stored.
              ClickSub(100);
              PixTest_FailGlobalLock(1);
              ClickSub(kSubOk);
          },
          [] {
              EXPECT_EQ(GetActiveWindow(), SetupWnd());
              Click(SetupWnd(), kSetupOk);
          }},
         " Scan Driver Message ",
         "Dialog FAILED Scan State lock ",
         1},
        {"gamma opening",
         {[] {
              PixTest_FailGlobalLock(1);
              Click(SetupWnd(), kSetGamma);
          },
          [] {
              EXPECT_EQ(GetActiveWindow(), SetupWnd());
              Click(SetupWnd(), kSetupOk);
          }},
         " ScanDriver Message ",
         "ssetup failed Scan Lock",
         1},
        {"gamma OK",
         {[] { Click(SetupWnd(), kSetGamma); }, [] { ClickSub(kGammaOn); },
          [] {
              PixTest_FailGlobalLock(1);
              ClickSub(kGammaOk);
          },
          [] {
              // The line still reads "Gamma Off " after the failed OK, so the choice did not reach
              // the copy.
              EXPECT_EQ(Text(SetupWnd(), kStatus + 3), "Gamma Off ");
              Click(SetupWnd(), kSetupOk);
          }},
         " ScanDriver Message ",
         "ssetup failed Scan Lock",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetState(DefaultState());
        PixTest_ClearTranscript();
        EXPECT_EQ(RunSetup(c.steps), c.result);
        PixTest_FailGlobalLock(0);
        EXPECT_EQ(CountLines(DriverBox(c.caption, c.text)), 1);
        // Holds for the rows that return 1 as well: their final OK writes back a copy that the
        // failed sub-dialog left as it was.
        EXPECT_TRUE(SameState(GetState(), DefaultState()));
    }
}

// DoEditText on its own, in a dialog of the driver's whose procedure hands
// the edit field's notifications to it: both kinds of number, the length
// read, and the notifications it leaves alone.
struct EditCheck {
    int (*check)(HWND, HWND, WORD, int, char*, int16_t*, int, int, int, int) = nullptr;
    // The cases use type 1 for whole numbers and type 5 for decimals. For type 5 the limits are in
    // hundredths too, so a maximum of 999 means 9.99.
    int type = 1, maxlen = 4, min = 0, max = 0;
    char text[12] = "";
    // Here -1 stands for nothing stored, so no case may use it as a number that is accepted.
    int16_t value = -1;
};
// Global because the dialog procedure is given no pointer of the test's own; the test fills it in
// before it sends the notification.
EditCheck edit_check;

// Passes on every notification of the edit field, including those that setting its text brings
// about, and leaves other messages to the default handling.
BOOL EditCheckDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == kSubEdit) {
        EditCheck& e = edit_check;
        // The low word of lParam is the control's handle and the high word the notification code,
        // the packing that the test builds with MAKELONG.
        e.check(dlg, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam), kSubEdit, e.text, &e.value,
                e.type, e.maxlen, e.min, e.max);
        return TRUE;
    }
    return FALSE;
}

TEST_F(SetupDialog, EditTextChecksTheNumberWhenTheFieldLosesTheFocus) {
    struct Case {
        int type, min, max;
        const char* typed;
        const char* shown; // afterwards
        int16_t value;     // stored, or -1 when refused
        WORD code = EN_KILLFOCUS;
    };
    const Case cases[] = {
        {1, 0, 255, "200", "200", 200},
        {1, 0, 255, "12345", "old", -1}, // four characters read: out of range
        {1, -9, 9, "-9", "-9", -9},
        {1, 0, 255, "7", "old", -1, EN_CHANGE}, // other notifications: nothing
        {5, 0, 999, "1.25", "1.25", 125},       // decimals: the value x 100
        {5, 0, 999, ".5", ".5", 50},
        {5, 0, 999, "9.99", "9.99", 999},
        {5, 0, 999, "10.0", "old", -1}, // 1000: out of range
        {5, 0, 999, "1.2.", "old", -1}, // two points
        {5, 0, 999, "-1", "old", -1},   // no sign in a decimal
        {5, 0, 999, ".", "old", -1},    // no digit
    };
    // Fetched once for all cases. The pointer is valid only while this test has the library
    // loaded.
    Get(edit_check.check, "DoEditText");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The b/w template serves only for its edit field and its OK button. The dialog is
        // modeless, so the test can send the notification itself and needs no StepRunner.
        const HWND dlg = CreateDialog(lib_, "BWPARAMS", 0, EditCheckDialog);
        ASSERT_NE(dlg, 0);
        edit_check.type = c.type;
        edit_check.min = c.min;
        edit_check.max = c.max;
        // The text and value are reset after the dialog is made, so that nothing from its creation
        // or from the case before is taken for a result.
        std::strcpy(edit_check.text, "old");
        edit_check.value = -1;
        PixTest_ClearTranscript();
        const HWND edit = GetDlgItem(dlg, kSubEdit);
        SetDlgItemText(dlg, kSubEdit, c.typed);
        SetFocus(edit);
        // Sent by hand so that each case can choose its code; this is how the EN_CHANGE row shows
        // that other notifications are ignored.
        SendMessage(dlg, WM_COMMAND, kSubEdit, MAKELONG(edit, c.code));
        // A refused number is replaced in the field by the kept text, "old". For EN_CHANGE the
        // field must still hold what was typed, so that row's shown text is not used.
        EXPECT_EQ(Text(dlg, kSubEdit), c.code == EN_KILLFOCUS ? c.shown : c.typed);
        EXPECT_EQ(edit_check.value, c.value);
        // The EN_CHANGE row stores nothing either, but it is no refusal and must not beep.
        const bool refused = c.code == EN_KILLFOCUS && c.value == -1;
        EXPECT_EQ(Beeps(), refused ? 1 : 0);
        EXPECT_STREQ(edit_check.text, c.value != -1 ? c.shown : "old") << "the number kept";
        EXPECT_EQ(GetFocus() == GetDlgItem(dlg, kSubOk), c.value != -1) << "OK takes the focus";
        DestroyWindow(dlg);
    }
}

// The deliverable itself: scanr.sdv opened as the application opens it,
// its setup dialog run from its own template with its exported procedure.
class DriverSetup : public ScanrHost {
  protected:
    // Leaves the opening to the test, which has to write WIN.INI first.
    DriverSetup() : ScanrHost(1, false) {}
};

TEST_F(DriverSetup, ExportsItsDialogProcedures) {
    for (const char* name :
         {"SDV_ScanSetupDialog", "SetupColorDialog", "SetupGrayDialog", "SetupOGrayDialog",
          "SetupBWDialog", "SetupSerialDialog", "SetupGammaDialog"})
        EXPECT_NE(GetProcAddress(lib_, name), nullptr) << name;
}

TEST_F(DriverSetup, SettingsFromWinIniAndTheChoicesMadeGoBackOnOk) {
    // Written before the open so that the dialog finds them: port 1 appears as COM2 and speed 1 as
    // 56K Baud in the first status lines.
    WriteProfileString("scanr", "sport", "1");
    WriteProfileString("scanr", "sbaud", "1");
    ASSERT_GT(Open(0, hScanState, lib_, hInst), 0);
    const auto proc = reinterpret_cast<DLGPROC>(GetProcAddress(lib_, "SDV_ScanSetupDialog"));
    ASSERT_NE(proc, nullptr);
    std::vector<std::string> opened;
    int result;
    {
        // Uses the runner directly, since RunSetup belongs to the probe's fixture and checks
        // through the probe's exports.
        StepRunner runner({
            [&] {
                // Reads the lines before the first click, so that they show what the open and
                // WIN.INI gave and nothing chosen here.
                for (int i = 0; i < 7; ++i)
                    opened.push_back(Text(SetupWnd(), kStatus + i));
                opened.push_back(Text(SetupWnd(), kRom));
                Click(SetupWnd(), kRes200);
            },
            [&] { Click(SetupWnd(), kGray); },
            [&] { pixauto::type_text("16"); },
            [&] { pixauto::press_key_named("Tab"); },
            [&] { ClickSub(kSubOk); },
            [&] { Click(SetupWnd(), kSetSerial); },
            [&] { ClickSub(300); },
            [&] { ClickSub(kSerialOk); },
            [&] { Click(SetupWnd(), kSetupOk); },
        });
        result = DialogBox(lib_, "SETUP_SCAN", 0, proc);
        EXPECT_FALSE(runner.left_open());
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"Color", "Colors 256", "Dither Off ", "Gamma Off ",
                                                "56K Baud ", "COM2 ", " ", "Not Yet Acquired"}));
    const ScanStateRec s = GetState();
    EXPECT_EQ(+s.scan_mode, SCAN_MODE_GRAY);
    EXPECT_EQ(+s.levels, 16);
    EXPECT_EQ(+s.x_resolution, 200.0f);
    EXPECT_EQ(+s.y_resolution, 200.0f);
    // The port went from 1 to 0 through the serial dialog, while the speed was never clicked and
    // is written back as it was read.
    EXPECT_EQ(Profile("sport"), "0");
    EXPECT_EQ(Profile("sbaud"), "1") << "the speed from WIN.INI is kept";
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
