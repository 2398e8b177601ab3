// Where the progress texts of a render go: into the "Scan Status" window
// while it exists, else to the window-less sink.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/render.h"
#include "render_fixture.h"

namespace {

// Leaves every message to DefWindowProc, which keeps the window's text so that GetWindowText can
// read it back.
LRESULT status_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(wnd, msg, wp, lp);
}

std::string Text(HWND wnd) {
    // Zeroed, so a window without text or a failed call gives an empty string.
    char buf[128] = {};
    GetWindowText(wnd, buf, sizeof buf);
    return buf;
}

using RenderProgressTest = RenderTest;

TEST_F(RenderProgressTest, TextsGoToTheStatusWindowWhileItExists) {
    WNDCLASS wc{};
    wc.lpfnWndProc = status_proc;
    wc.lpszClassName = "RenderStatusTest";
    ASSERT_TRUE(RegisterClass(&wc));
    hWnd_MSG = CreateWindow("RenderStatusTest", " Scan Status ", WS_POPUP | WS_CAPTION, 0, 0, 300,
                            100, 0, 0, hInst, nullptr);
    hWnd_Message = CreateWindow("RenderStatusTest", "Histogram Preprocessing...", WS_CHILD, 5, 5,
                                290, 60, hWnd_MSG, 100, hInst, nullptr);
    ASSERT_NE(hWnd_MSG, 0);
    ASSERT_NE(hWnd_Message, 0);

    // 4 x 2 pixels of three samples each: 24 bytes.
    WriteRaw(0, 4, 2, 16, Bytes(24, 200));
    // The result is asserted only after the windows are gone: a failed ASSERT returns at once and
    // would leave both global handles set for later tests.
    const int result = Render(&RenderColor, 0, 0, 16);
    EXPECT_EQ(Text(hWnd_MSG), " Optimized Palette Reduction ");
    EXPECT_EQ(Text(hWnd_Message), " Saving image 100% complete ");
    // Destroying the parent destroys its child too, so both handles are zeroed before the second
    // render.
    DestroyWindow(hWnd_MSG);
    hWnd_MSG = hWnd_Message = 0;
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(Progress().empty()) << ::testing::PrintToString(Progress());

    // Without the window the sink has them.
    ASSERT_EQ(Render(&RenderColor, 0, 0, 16), 0);
    EXPECT_EQ(Progress().back(), " Saving image 100% complete ");
}

} // namespace
