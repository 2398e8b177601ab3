// The message box as a window: shown on the screen, centred, with its
// buttons, answered by the keyboard or the mouse of a user (driven from the
// idle hook, as a scenario script does), modal to its owner or to every
// window, and written to the transcript with its answer.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "dialog_support.h"

namespace {

using namespace dlgtest;

// Answers message boxes the way a user would, with keys and clicks on the real window. MessageBox
// does not return until the box is answered, so a test first installs an idle hook through
// when_shown(), and the box's own message loop runs it once the box is visible. The hook gives the
// input and notes what can be seen only while the box is up; the checks follow after MessageBox
// has returned. The last test uses a queued answer in place of the hook.
class MsgBoxWindowTest : public wm::WmTest {
  protected:
    void SetUp() override {
        WmTest::SetUp();
        // A queued answer left by another test would close the box before the keys or clicks reach
        // it.
        PixTest_ClearMessageBoxAnswers();
        main_ = top("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        wm::pump();
    }
    void TearDown() override {
        // The hook captures the fixture and, through act, often a test's locals, so it must not
        // outlive them.
        pix::set_idle_hook(nullptr);
        WmTest::TearDown();
    }
    // Runs `act` with the box once, the first time the box's loop is idle.
    void when_shown(const char* caption, std::function<void(HWND)> act) {
        // The box's handle is not known before MessageBox runs, so the hook finds it by its
        // caption. The lambda is mutable so that done keeps its value from one idle call to the
        // next; each call of when_shown() starts with a fresh flag.
        pix::set_idle_hook([this, caption, act, done = false]() mutable {
            const HWND box = FindWindow(nullptr, caption);
            // The loop can be idle before the box exists or is visible. Returning without setting
            // done lets the next idle call try again.
            if (done || box == 0 || !IsWindowVisible(box))
                return;
            // Set before act runs, so that input which brings the loop back to idle can't start
            // act a second time.
            done = true;
            box_ = box;
            act(box);
        });
    }
    static std::string msgbox_line() {
        // Skips lines of other kinds, such as beeps, and gives the first box's line, or an empty
        // string if there is none.
        for (const std::string& l : PixTest_Transcript())
            if (l.rfind("msgbox ", 0) == 0)
                return l;
        return "";
    }
    HWND main_ = 0;
    HWND box_ = 0;
};

struct KeyCase {
    const char* label;
    UINT type;
    std::vector<int> keys;
    int answer;
};

TEST_F(MsgBoxWindowTest, KeysAnswerTheBox) {
    // A yes/no box has no Cancel, so Escape is ignored and the Y key then answers it. In the last
    // row the focus starts on Yes, Tab moves it to No, and Enter presses the button with the
    // focus.
    const KeyCase cases[] = {
        {"enter takes the default", MB_OKCANCEL, {VK_RETURN}, IDOK},
        {"esc is cancel", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"esc on a lone OK is OK", MB_OK, {VK_ESCAPE}, IDOK},
        {"second default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {"esc without cancel does nothing", MB_YESNO, {VK_ESCAPE, 'Y'}, IDYES},
        {"tab then enter", MB_YESNOCANCEL, {VK_TAB, VK_RETURN}, IDNO},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        when_shown(" Keys ", [&](HWND) {
            for (int vk : c.keys)
                press(vk);
        });
        EXPECT_EQ(MessageBox(main_, "Press a key", " Keys ", c.type), c.answer);
    }
}

TEST_F(MsgBoxWindowTest, ClickOnCancelAnswersCancelAndIsWrittenDown) {
    bool owner_disabled = false;
    RECT box_rect{};
    when_shown(" Exit ", [&](HWND box) {
        // Has to be noted here: by the time MessageBox returns, the owner is enabled again and the
        // box with its rectangle is gone.
        owner_disabled = !IsWindowEnabled(main_);
        box_rect = screen_rect(box);
        const POINT p = centre(GetDlgItem(box, IDCANCEL));
        wm::click(p.x, p.y);
    });
    EXPECT_EQ(MessageBox(main_, "Exit Pixora ?", " Exit ", MB_OKCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    EXPECT_TRUE(owner_disabled);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_FALSE(IsWindow(box_));
    EXPECT_EQ(GetActiveWindow(), main_);
    EXPECT_FALSE(wm::logged(main_, WM_ENTERIDLE).empty()) << "the owner hears the box is idle";
    // Centred on the 640 x 480 screen.
    EXPECT_LE(std::abs((box_rect.left + box_rect.right) / 2 - 320), 1);
    // Half of 480 is 240. One pixel of tolerance allows for an odd height and the rounding of the
    // division.
    EXPECT_LE(std::abs((box_rect.top + box_rect.bottom) / 2 - 240), 1);
    EXPECT_EQ(msgbox_line(), "msgbox caption=\" Exit \" text=\"Exit Pixora ?\" buttons=okcancel "
                             "icon=question modal=application answer=cancel");
}

TEST_F(MsgBoxWindowTest, BoxShowsItsButtonsInOrderWithTheFocusOnTheDefault) {
    std::vector<std::string> texts;
    int focus_id = 0;
    when_shown(" Buttons ", [&](HWND box) {
        // Starts left of any position on the screen, so the first button passes and each later one
        // must lie further right.
        int last_x = -1;
        for (int id : {IDABORT, IDRETRY, IDIGNORE}) {
            const HWND b = GetDlgItem(box, id);
            char t[16] = "";
            GetWindowText(b, t, sizeof t);
            texts.push_back(t);
            EXPECT_GT(screen_rect(b).left, last_x) << "left to right";
            last_x = screen_rect(b).left;
        }
        focus_id = GetDlgCtrlID(GetFocus());
        // Ends the box. Without an answer from the hook, MessageBox would not return.
        press(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(main_, "Retry?", " Buttons ", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2),
              IDRETRY);
    EXPECT_EQ(texts, (std::vector<std::string>{"&Abort", "&Retry", "&Ignore"}));
    EXPECT_EQ(focus_id, IDRETRY);
}

TEST_F(MsgBoxWindowTest, SystemModalBoxDisablesEveryOtherWindow) {
    const HWND other = top("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100, 100);
    bool disabled = false;
    // The box has no owner here, so it is the system modal flag alone that must disable both
    // windows.
    when_shown(" System ", [&](HWND) {
        disabled = !IsWindowEnabled(main_) && !IsWindowEnabled(other);
        press(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(0, "All stop", " System ", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL), IDOK);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_TRUE(IsWindowEnabled(other));
}

TEST_F(MsgBoxWindowTest, QueuedAnswerIsGivenThroughTheShownBox) {
    // The owner hears that the box is idle before its queued button is
    // pressed.
    bool shown = false;
    wm::handler() = [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        // WM_ENTERIDLE carries the box's handle in lParam. It goes to the owner while the box is
        // waiting, which is the moment to see whether the box is already visible.
        if (m == WM_ENTERIDLE)
            shown = IsWindowVisible(static_cast<HWND>(lp)) != FALSE;
        return std::nullopt;
    };
    PixTest_ClearTranscript();
    PixTest_QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(main_, "Save?", " Save ", MB_YESNO), IDNO);
    EXPECT_TRUE(shown) << "the box was on the screen before it was answered";
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{"msgbox caption=\" Save \" text=\"Save?\" buttons=yesno "
                                       "icon=none modal=application answer=no"});
}

} // namespace
