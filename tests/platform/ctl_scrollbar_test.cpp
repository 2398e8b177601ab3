// Scroll-bar controls: the codes a press on each part sends to the
// parent, with the control's handle, and the thumb's position.
#include "ctl_support.h"

namespace {

using ctl_test::CtlTest;

class CtlScrollTest : public CtlTest {
  protected:
    // A vertical bar 17 wide and 200 high at (100, 20): arrows of 17,
    // the shaft between, the thumb 17 high.
    HWND bar() {
        const HWND b = make("SCROLLBAR", SBS_VERT, "", 600, 100, 20, 17, 200);
        SetScrollRange(b, SB_CTL, 0, 10, FALSE);
        SetScrollPos(b, SB_CTL, 5, TRUE);
        wm::log().clear();
        return b;
    }
    struct Scroll {
        WORD code;
        int16_t pos;
        HWND ctl;
    };
    std::vector<Scroll> scrolls() const {
        std::vector<Scroll> out;
        for (const wm::Logged& l : wm::logged(parent_, WM_VSCROLL))
            out.push_back(
                {l.wp, static_cast<int16_t>(LOWORD(l.lp)), static_cast<HWND>(HIWORD(l.lp))});
        return out;
    }
};

TEST_F(CtlScrollTest, ArrowsAndShaftSendLineAndPageCodes) {
    struct Case {
        const char* label;
        int y;
        WORD code;
    } cases[] = {
        {"up arrow", 25, SB_LINEUP},
        {"down arrow", 215, SB_LINEDOWN},
        {"shaft above the thumb", 50, SB_PAGEUP},
        {"shaft below the thumb", 190, SB_PAGEDOWN},
    };
    const HWND b = bar();
    for (const Case& c : cases) {
        wm::log().clear();
        wm::move(108, c.y + 50); // away first: no double click
        wm::pump();
        click_at(108, c.y);
        const auto s = scrolls();
        ASSERT_EQ(s.size(), 2u) << c.label;
        EXPECT_EQ(s[0].code, c.code) << c.label;
        EXPECT_EQ(s[0].ctl, b) << c.label;
        EXPECT_EQ(s[1].code, SB_ENDSCROLL) << c.label;
    }
}

TEST_F(CtlScrollTest, ThumbDraggedTracksAndSendsItsPositionOnRelease) {
    const HWND b = bar();
    // The thumb of position 5 of 0..10 sits midway in the shaft.
    const int thumb_y = 20 + 17 + (200 - 34 - 17) / 2 + 8;
    wm::move(108, thumb_y);
    wm::down(108, thumb_y);
    wm::move(108, 20 + 200 - 17 - 8); // to the bottom of the shaft
    wm::up(108, 20 + 200 - 17 - 8);
    wm::pump();
    const auto s = scrolls();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[s.size() - 3].code, SB_THUMBTRACK);
    EXPECT_EQ(s[s.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(s[s.size() - 2].pos, 10);
    EXPECT_EQ(s[s.size() - 2].ctl, b);
    EXPECT_EQ(s.back().code, SB_ENDSCROLL);
    // The parent sets the position; the bar does not move by itself.
    EXPECT_EQ(GetScrollPos(b, SB_CTL), 5);
}

TEST_F(CtlScrollTest, RangeAndPositionKeptByTheControl) {
    const HWND b = bar();
    int lo = -1, hi = -1;
    GetScrollRange(b, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(SetScrollPos(b, SB_CTL, 99, TRUE), 5);
    EXPECT_EQ(GetScrollPos(b, SB_CTL), 10);
    SetFocus(b);
    key(VK_UP);
    const auto s = scrolls();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].code, SB_LINEUP);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

} // namespace
