// GetSystemMetrics.
#include "user/metrics.h"

#include "pixplat/window.h"
#include "user/screen.h"

// Answers from the constants in metrics.h and the screen's present size. An index without a case
// gives 0, so a caller cannot tell an unsupported metric from one that is zero.
int GetSystemMetrics(int index) {
    using namespace pix::metrics;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return pix::screen::width();
    case SM_CYSCREEN:
        return pix::screen::height();
    // On a screen 480 high this gives 480 - 20 = 460.
    case SM_CYFULLSCREEN:
        // The client area of a maximised window without a menu.
        return pix::screen::height() - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return kScrollBar;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kThumb;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kDlgFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kFrame;
    case SM_CXICON:
    case SM_CYICON:
        return kIcon;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return kCursor;
    case SM_CYMENU:
        return kMenuBar;
    // The boxes fill the caption bar without its two border lines: 20 - 2 * 1 = 18.
    case SM_CXSIZE:
    case SM_CYSIZE:
        return kBoxSize;
    case SM_CXMIN:
        return kMinTrackWidth;
    // A caption between two thick frames: 20 + 2 * 4 = 28.
    case SM_CYMIN:
        return kMinTrackHeight;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CYKANJIWINDOW:
    default:
        return 0;
    }
}
