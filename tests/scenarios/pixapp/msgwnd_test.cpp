// The "Scan Status" window: its place and size in dialog units, its text
// control, the progress texts it takes, and its handles cleared when it
// goes.
#include <string>

#include <gtest/gtest.h>

#include "core/msgwnd.h"
#include "core/pixapp.h"
#include "pixplat/automation.h"
#include "render/progress.h"
#include "session.h"

namespace {

class ScanStatusTest : public SessionTest {};

TEST_F(ScanStatusTest, ShowsTheRenderersProgressUntilItGoes) {
    SetIni("scanr", "sdv", "testdrv.sdv");
    ContinueAbout();
    // Everything happens in one step, so no other step can change the window between its creation
    // and its destruction.
    Do("open the window", [] {
        const HWND w = Message_Control(hMainWnd);
        ASSERT_NE(w, 0);
        EXPECT_EQ(w, hWnd_MSG);
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_EQ(pixauto::window_text(w), " Scan Status ");
        EXPECT_EQ(GetWindow(w, GW_OWNER), hMainWnd);
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, static_cast<int>(yChar * 60));
        EXPECT_EQ(r.top, static_cast<int>(yChar * 50));
        EXPECT_EQ(r.right - r.left, static_cast<int>(xChar * 186));
        EXPECT_EQ(r.bottom - r.top, static_cast<int>(yChar * 50));

        const HWND text = GetDlgItem(w, MSG_TEXT_ID);
        ASSERT_NE(text, 0);
        EXPECT_EQ(text, hWnd_Message);
        EXPECT_EQ(pixauto::window_text(text), "Histogram Preprocessing...");
        // The mask leaves only the type of the static control, so other style bits do not disturb
        // the comparison.
        EXPECT_EQ(GetWindowLong(text, GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
        RECT t;
        GetWindowRect(text, &t);
        // GetWindowRect gives screen coordinates. Mapping the client corner (0, 0) to the screen
        // as well gives offsets within the client area, without the caption and border.
        POINT origin = {0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(t.left - origin.x, static_cast<int>(xChar));
        EXPECT_EQ(t.top - origin.y, static_cast<int>(yChar * 10));
        EXPECT_EQ(t.right - t.left, static_cast<int>(xChar * 184));
        EXPECT_EQ(t.bottom - t.top, static_cast<int>(yChar * 40));

        // The renderer passes only a text and no window, so the control has to be reached through
        // the handles kept by the program.
        ShowProgress("Mapping colours");
        EXPECT_EQ(pixauto::window_text(text), "Mapping colours");
        DestroyWindow(w);
        // DestroyWindow delivers its messages before it returns, so the handles can be checked at
        // once.
        EXPECT_EQ(hWnd_MSG, 0);
        EXPECT_EQ(hWnd_Message, 0);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    // Exactly one line: the window was shown once, and the new progress text did not show it
    // again.
    EXPECT_EQ(
        TranscriptWith("window action=shown class=\"Message\" title=\" Scan Status \"").size(), 1u);
}

} // namespace
