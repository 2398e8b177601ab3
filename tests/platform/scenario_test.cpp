// Scenario scripts: the language (steps and their errors, with line
// numbers) and the runner, which takes one step per idle turn of the
// application's loop, inside modal loops too, and ends with a status and a
// line that says what was expected and what was found.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "../../platform/automation/script.h"
#include "pixplat/automation.h"
#include "wm_support.h"

namespace {

using namespace wm;
using pix::script::Step;
using Kind = Step::Kind;

// Works in two passes: each line of the table is parsed alone and checked for its kind, then one
// script of several lines is checked for the fields its steps carry.
TEST(ScenarioLanguage, StepsOfEachKind) {
    struct Case {
        const char* line;
        Kind kind;
    };
    // Several spellings share a kind: the three clicks are all Click, "expect client" is an
    // ExpectRect, and "wait" with only a number is a Pause rather than a Wait. Raw literals show
    // the script as its author types it, so "4\\.0+" still has an escape for the script language
    // to resolve, leaving the pattern 4\.0+.
    const Case cases[] = {
        {R"(click "Main")", Kind::Click},
        {R"(dblclick "Main" #12 at 3 4)", Kind::Click},
        {R"(rclick active "OK")", Kind::Click},
        {R"(drag "Main" 1 2 30 40)", Kind::Drag},
        {R"(move "Main" 5 5)", Kind::Move},
        {R"(type "a \"b\" \\ c")", Kind::Type},
        {R"(key Alt+F)", Kind::Key},
        {R"(menu "Main" "&File" "&Open")", Kind::Menu},
        {R"(answer Cancel)", Kind::Answer},
        {R"(screenshot "x.png")", Kind::Screenshot},
        {R"(wait window "Dlg" 200)", Kind::Wait},
        {R"(wait gone "Dlg")", Kind::Wait},
        {R"(wait 100)", Kind::Pause},
        {R"(expect no window "Dlg")", Kind::ExpectWindow},
        {R"(expect text "Dlg" #101 = "")", Kind::ExpectText},
        {R"(expect check "Dlg" "&Loud" = 1)", Kind::ExpectCheck},
        {R"(expect menu "Main" "File" "Save" = grayed)", Kind::ExpectMenu},
        {R"(expect pixel 10 20 = #FF00aa)", Kind::ExpectPixel},
        {R"(expect pixel "Main" 10 20 = #000000)", Kind::ExpectPixel},
        {R"(expect pixel "Main" #12 1 2 = #000000)", Kind::ExpectPixel},
        {R"(expect text class "ViewWnd" ~ "4\\.0+")", Kind::ExpectText},
        {R"(expect rect "View" = 10 20 400 641)", Kind::ExpectRect},
        {R"(expect client active ~ ".* 400 640")", Kind::ExpectRect},
        {R"(wait window class "ViewWnd" 100)", Kind::Wait},
        {R"(expect transcript "beep type=0")", Kind::ExpectTranscript},
        {R"(expect items "Dlg" #103 = "a" "b")", Kind::ExpectItems},
        {R"(expect selection "Dlg" #103 = -1)", Kind::ExpectSelection},
        {R"(keep running)", Kind::KeepRunning},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps;
        std::string error;
        ASSERT_TRUE(pix::script::parse(c.line, &steps, &error)) << c.line << ": " << error;
        // Stops the test here when the count is wrong, since the next line reads the first
        // element.
        ASSERT_EQ(steps.size(), 1u) << c.line;
        EXPECT_EQ(steps[0].kind, c.kind) << c.line;
    }

    // What the steps carry.
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(pix::script::parse("# a comment\n\n  dblclick \"Main\" #12 at 3 4\r\n"
                                   "type \"a \\\"b\\\" \\\\ c\"\nexpect pixel 1 2 = #FF00aa\n"
                                   "expect no window \"Dlg\"\nwait window \"Dlg\" 200\n"
                                   "drag class \"ScanBed\" 1 2 3 4 with Shift+Ctrl\n"
                                   "expect client \"View\" ~ \"1 2 .*\"\n"
                                   "expect pixel \"Main\" \"OK\" 3 4 = #000000\n",
                                   &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].count, 2);
    EXPECT_EQ(steps[0].target.title, "Main");
    EXPECT_EQ(steps[0].target.id, 12);
    EXPECT_EQ(steps[0].points, (std::vector<std::pair<int, int>>{{3, 4}}));
    EXPECT_EQ(steps[1].text, "a \"b\" \\ c");
    // Hex digits are accepted in either case, and the colour is stored with red in the highest
    // byte.
    EXPECT_EQ(steps[2].number, 0xFF00AA);
    EXPECT_FALSE(steps[3].present);
    EXPECT_EQ(steps[4].timeout_ms, 200);
    EXPECT_EQ(steps[5].target.class_name, "ScanBed");
    // Keys joined by '+' are combined as bits in one value.
    EXPECT_EQ(steps[5].modifiers, pixauto::kShift | pixauto::kCtrl);
    // This flag is what tells "expect client" from "expect rect", as both have the same kind. The
    // '~' in place of '=' sets the pattern flag checked next.
    EXPECT_TRUE(steps[6].client);
    EXPECT_TRUE(steps[6].pattern);
    EXPECT_EQ(steps[6].text, "1 2 .*");
    // A second quoted text after the window picks the control by its text, where "#12" picks it by
    // id.
    EXPECT_EQ(steps[7].target.text, "OK");
    EXPECT_EQ(steps[7].points, (std::vector<std::pair<int, int>>{{3, 4}}));
}

// The messages are compared whole, so a change of wording in the parser has to be repeated here.
// The parser knows only the line; start_script puts the script's name in front.
TEST(ScenarioLanguage, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The long back reference passes through two levels of escaping: four backslashes in this
    // source are two in the script and one in the pattern, and the message quotes the pattern as
    // the script language resolved it. These patterns must be turned down while parsing, not when
    // the step runs.
    const Case cases[] = {
        {"click \"Main\"\nfrobnicate", "line 2: unknown step \"frobnicate\""},
        {"type \"open", "line 1: a quoted text is not closed"},
        {"type \"a\\q\"", "line 1: unknown escape \\q"},
        {"click Main",
         "line 1: a window title in quotes, \"class\" and a name, or \"active\" is needed"},
        {"click class ViewWnd", "line 1: a class name in quotes is needed after \"class\""},
        {"click \"Main\" with Hyper",
         "line 1: Shift, Ctrl or Alt (joined by +) is expected after \"with\""},
        {"expect text \"Main\" ~ \"(\"", "line 1: a bad pattern \"(\""},
        // Numbers the regular expression library would overflow on (found
        // by fuzz_scenario_script).
        {"expect text \"Main\" ~ \"(a)\\\\33330000000000000000000\"",
         "line 1: a bad pattern \"(a)\\33330000000000000000000\""},
        {"expect text \"Main\" ~ \"a{1,99999999999999999999}\"",
         "line 1: a bad pattern \"a{1,99999999999999999999}\""},
        {"expect rect \"Main\" = 1 2 3", "line 1: a number is needed for the height"},
        {"click \"Main\" #x", "line 1: bad control id #x"},
        {"click \"Main\" at 3", "line 1: a number is needed for y"},
        {"expect text \"Main\" #1 \"x\"", "line 1: '=' and the expected value are needed"},
        {"expect pixel 1 2 = #12345", "line 1: a colour #RRGGBB is expected"},
        {"expect menu \"M\" \"F\" = blue",
         "line 1: grayed, enabled, checked or unchecked is expected"},
        {"menu \"M\" \"A\" \"B\" \"C\"", "line 1: a menu path of one or two items is needed"},
        {"wait -5", "line 1: a time of 0 to 600000 ms is expected"},
        {"key Enter Esc", "line 1: unexpected \"Esc\" at the end"},
        {"keep going", "line 1: \"keep\" is followed by \"running\""},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(pix::script::parse(c.text, &steps, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A script run in this process: the main window holds an edit field and
// a button that opens a modal dialog-like window with its own loop.
class ScenarioTest : public WmTest {
  protected:
    void SetUp() override {
        WmTest::SetUp();
        // The result lives in a static that outlasts each test. Left over from the test before, it
        // would end the loop in run() before the first message.
        result() = std::nullopt;
        // The scripts below depend on this place and size: one expects the rectangle "20 20 400
        // 300", others click or look at 300 200, clear of the edit field.
        main_ = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300);
        edit_ = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 150, 22, main_,
                             static_cast<HANDLE>(101), 0, nullptr);
        ASSERT_NE(edit_, 0);
        pump();
    }
    void TearDown() override {
        // A script may still be active when a test ends, for instance after run() has timed out.
        // It is stopped before the base class clears up, so that it takes no further steps there.
        pixauto::stop_script();
        WmTest::TearDown();
    }

    struct Result {
        int status;
        std::string message;
    };
    // The callback finished() is static and gets no pointer to the test object, so the outcome is
    // passed through this static. It stays empty until the script ends, which is what run()
    // watches for.
    static std::optional<Result>& result() {
        static std::optional<Result> r;
        return r;
    }
    static void finished(int status, const std::string& message) {
        result() = Result{status, message};
    }

    // GetMessage waits for a message: a timer keeps the loops below going
    // after the script has ended, so that they can stop.
    void tick() { SetTimer(main_, 1, 20, nullptr); }

    // Runs the application's loop until the script ends (at most a few
    // seconds).
    Result run(const std::string& text) {
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a Result. After a failed start the loop below runs into its time
        // limit and gives status -1.
        EXPECT_TRUE(pixauto::start_script(text, "t.script", finished, &error)) << error;
        tick();
        const DWORD start = GetTickCount();
        MSG m;
        // The result is tested first, so that no further message is awaited once the script has
        // ended. The timer wakes GetMessage, which lets the 5 second limit be checked even when
        // nothing else happens. The unsigned subtraction stays right when the tick count wraps
        // round.
        while (!result() && GetTickCount() - start < 5000 && GetMessage(&m, 0, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        return result().value_or(Result{-1, "did not end"});
    }

    HWND main_ = 0;
    HWND edit_ = 0;
};

TEST_F(ScenarioTest, StepsActAndExpectationsHold) {
    // The click puts the focus in the edit field, which is where the typed text then goes. The
    // pixel at 300 200 lies outside the field, so it shows the window's background.
    const Result r = run("click \"Main\" #101\n"
                         "type \"Ada\"\n"
                         "expect text \"Main\" #101 = \"Ada\"\n"
                         "expect window \"Main\"\n"
                         "expect no window \"Other\"\n"
                         "expect pixel \"Main\" 300 200 = #FFFFFF\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.message, "");
    // Looks at the control directly, so the result does not rest on the script's own "expect text"
    // alone.
    EXPECT_EQ(pixauto::window_text(edit_), "Ada");
}

// Each failure ends the script with status 1 and one line: script name, line number, what was
// expected and what was found. The scripts themselves parse, since run() expects the start to
// succeed; even "Hyper+X" is turned down only when its step is carried out.
TEST_F(ScenarioTest, FailuresSayWhatWasExpectedAndFound) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"type \"x\"\nexpect text \"Main\" #101 = \"y\"",
         "t.script:2: expected text \"y\", found \"\""},
        {"expect window \"Other\"", "t.script:1: expected window \"Other\", found none"},
        {"click \"Other\"", "t.script:1: expected window \"Other\", found no such window"},
        {"click \"Main\" #999",
         "t.script:1: expected window \"Main\" control #999, found no such control"},
        {"\n\nwait window \"Other\" 50",
         "t.script:3: expected window \"Other\" within 50 ms, found none"},
        {"expect pixel 10000 0 = #000000",
         "t.script:1: expected pixel #000000, found none (outside the screen)"},
        {"expect transcript \"beep\"",
         "t.script:1: expected a transcript line with \"beep\", found none"},
        {"key Hyper+X", "t.script:1: expected a key name, found \"Hyper+X\""},
        {"expect text \"Main\" #101 ~ \"B.*\"",
         "t.script:1: expected text matching \"B.*\", found \"\""},
        {"expect rect \"Main\" = 0 0 1 1",
         "t.script:1: expected rectangle \"0 0 1 1\", found \"20 20 400 300\""},
        {"expect window class \"NoSuchClass\"",
         "t.script:1: expected a window of class \"NoSuchClass\", found none"},
        {"screenshot \"/nonexistent-dir/x.png\"",
         "t.script:1: expected to write the screenshot \"/nonexistent-dir/x.png\", could not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Without this the loop in run() would stop at once and return the outcome of the previous
        // case.
        result() = std::nullopt;
        const Result r = run(c.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.message, c.message);
    }
}

// A child window by title or class, a control's pixels, texts and
// rectangles against patterns, and keys held during a click and a drag.
TEST_F(ScenarioTest, ReachesChildWindowsControlsAndHeldKeys) {
    // The border takes one pixel on each side, so the outer size of 100 by 80 leaves a client area
    // of 98 by 78. The script checks both.
    const HWND pane = CreateWindow(kDblClass, "Pane", WS_CHILD | WS_VISIBLE | WS_BORDER, 200, 100,
                                   100, 80, main_, static_cast<HANDLE>(102), 0, nullptr);
    pump();
    std::vector<WPARAM> downs;
    // Only observes: it notes the key flags of each left button press on the pane and returns no
    // result of its own.
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (w == pane && m == WM_LBUTTONDOWN)
            downs.push_back(wp);
        return std::nullopt;
    };
    // Positions in a control count from its client area, so -1 -1 on the edit field is a pixel of
    // its black border. The last click has no "with" and follows two steps that held keys, to show
    // that they were released again.
    const Result r = run("wait window \"Pane\"\n"
                         "expect window class \"WmTestDbl\"\n"
                         "click \"Main\" #101\n"
                         "type \"Ada\"\n"
                         "expect text \"Main\" #101 ~ \"A.a\"\n"
                         "expect pixel \"Main\" #101 -1 -1 = #000000\n"
                         "expect pixel class \"WmTestDbl\" 50 40 = #FFFFFF\n"
                         "expect rect \"Pane\" ~ \"[0-9]+ [0-9]+ 100 80\"\n"
                         "expect client \"Pane\" ~ \".* 98 78\"\n"
                         "click \"Pane\" with Shift\n"
                         "drag \"Pane\" 10 10 40 40 with Ctrl\n"
                         "click \"Pane\"\n");
    EXPECT_EQ(r.status, 0) << r.message;
    // One press each from the click with Shift, the drag and the plain click. The count is
    // asserted because the next lines index into the list.
    ASSERT_EQ(downs.size(), 3u);
    // wParam also has a bit for the mouse button itself, so only the two key bits are compared.
    EXPECT_EQ(downs[0] & (MK_SHIFT | MK_CONTROL), static_cast<WPARAM>(MK_SHIFT));
    EXPECT_EQ(downs[1] & (MK_SHIFT | MK_CONTROL), static_cast<WPARAM>(MK_CONTROL));
    EXPECT_EQ(downs[2] & (MK_SHIFT | MK_CONTROL), 0u);
}

TEST_F(ScenarioTest, RunsInsideAModalLoopAndWaitsForItsWindow) {
    // A click on the main window opens a window with a loop of its own;
    // a click on that window ends the loop.
    bool in_loop = false;
    // The handler does not return until the inner loop is over, so the loop in run() stands still
    // meanwhile. The script can only reach its later steps from the idle turns of the inner loop.
    // in_loop keeps a further click on the main window from opening a second one.
    handler() = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (w == main_ && m == WM_LBUTTONUP && !in_loop) {
            in_loop = true;
            HWND modal = top("Modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 120, 80);
            MSG msg;
            // IsWindow comes first: once the window is destroyed the loop must leave without
            // waiting for another message.
            while (IsWindow(modal) && GetMessage(&msg, 0, 0, 0)) {
                // The button release is caught here before it is dispatched, and destroying the
                // window is what ends the loop.
                if (msg.hwnd == modal && msg.message == WM_LBUTTONUP)
                    DestroyWindow(modal);
                else
                    DispatchMessage(&msg);
            }
            in_loop = false;
        }
        return std::nullopt;
    };
    // The click at 300 200 misses the edit field, so the main window itself gets it. "wait window"
    // then covers the time until the handler has opened the modal one.
    const Result r = run("click \"Main\" at 300 200\n"
                         "wait window \"Modal\"\n"
                         "expect window \"Modal\"\n"
                         "click \"Modal\"\n"
                         "wait gone \"Modal\" 1000\n"
                         "expect no window \"Modal\"\n");
    EXPECT_EQ(r.status, 0) << r.message;
    // Shows that the inner loop was really left and control came back to the outer one.
    EXPECT_FALSE(in_loop);
}

TEST_F(ScenarioTest, KeepRunningLeavesTheApplicationGoing) {
    std::string error;
    // Started directly and not through run(), which would wait its full 5 seconds for a result
    // that "keep running" never reports.
    ASSERT_TRUE(pixauto::start_script("click \"Main\" #101\ntype \"z\"\nkeep running\n", "t.script",
                                      finished, &error));
    tick();
    const DWORD start = GetTickCount();
    MSG m;
    // 300 ms are enough turns for the three steps. The timer from tick() keeps GetMessage
    // returning, so the limit is noticed.
    while (GetTickCount() - start < 300 && GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    EXPECT_FALSE(result().has_value());
    EXPECT_EQ(pixauto::window_text(edit_), "z");
    // The script has let go of the message loop although no end was reported: the application goes
    // on without it.
    EXPECT_FALSE(pix::has_idle_hook());

    // A script that does not parse is turned down at the start, with the script's name put before
    // the parser's own message.
    EXPECT_FALSE(pixauto::start_script("bogus", "t.script", finished, &error));
    EXPECT_EQ(error, "t.script: line 1: unknown step \"bogus\"");
}

} // namespace
