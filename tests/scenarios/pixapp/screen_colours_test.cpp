// What the platform draws stays readable while an image's palette is in
// the display: the image here leaves black at 0 and white at the last
// index alone and turns every other entry beige, so anything the platform
// draws from another entry shows beige. The desktop's hatch, the grayed
// item of the File menu, the About box's icon and the scroll track of the
// Save As format list must show in black and white only, and with both.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "filedlg_session.h"
#include "pixplat/automation.h"
#include "pxf_layout.h"

namespace {

constexpr int64_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// A 64 x 48 colour image in its rendered file: entry 0 black, 255 white,
// the others one beige.
void WriteBeigeImage(const std::filesystem::path& path) {
    using namespace pxf_layout;
    Bytes palette(768);
    for (int i = 1; i < 255; ++i) {
        palette[3 * i] = 58;
        palette[3 * i + 1] = 50;
        palette[3 * i + 2] = 36;
    }
    palette[765] = palette[766] = palette[767] = 63;
    Bytes pixels(64 * 48);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i % 256);
    const Bytes file =
        Concat({FileHeader(), Descriptor(Rendered(0, 64, 48, 254)), palette, pixels});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// What a screen rectangle shows: only black and white, and how many of
// each; a pixel of another colour is named.
struct Shown {
    int black = 0, white = 0;
    std::string other; // the first pixel in another colour, if any
};
Shown ShownIn(const RECT& r) {
    Shown s;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int64_t c = pixauto::pixel(x, y);
            if (c == kBlack)
                ++s.black;
            else if (c == kWhite)
                ++s.white;
            else if (s.other.empty()) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "#%06llx at (%d, %d)", static_cast<long long>(c), x,
                              y);
                s.other = buf;
            }
        }
    return s;
}

void ExpectBlackAndWhite(const char* what, const RECT& r) {
    const Shown s = ShownIn(r);
    EXPECT_EQ(s.other, "") << what;
    EXPECT_GT(s.black, 0) << what;
    EXPECT_GT(s.white, 0) << what;
}

RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

class ScreenColoursTest : public FileDlgTest {};

TEST_F(ScreenColoursTest, PlatformDrawsOnlyBlackAndWhiteWhileAnImageIsShown) {
    WriteBeigeImage(dir() / "beige.pxf");
    ContinueAbout();
    Menu({"&File", "&Open"});
    WaitDialog(" Open ");
    EnterName(" Open ", "beige.pxf");
    WaitFor("the view", [] { return hWnd_ViewWnd != 0 && IsWindowVisible(hWnd_ViewWnd); });
    Do("the desktop's hatch", [] {
        POINT o{0, 0};
        ClientToScreen(hMainWnd, &o);
        ExpectBlackAndWhite("desktop", RECT{o.x, o.y, static_cast<int16_t>(o.x + 64),
                                            static_cast<int16_t>(o.y + 64)});
    });

    Do("File menu", [] { EXPECT_TRUE(pixauto::press_key_named("Alt+F")); });
    WaitFor("drop-down", [] { return pixauto::find_window_by_class("PixMenuDropDown") != 0; });
    Do("the grayed Scan item", [] {
        const HWND drop = pixauto::find_window_by_class("PixMenuDropDown");
        EXPECT_EQ(pixauto::menu_item_state(hMainWnd, {"&File", "Sca&n"}) & MF_GRAYED, MF_GRAYED);
        ExpectBlackAndWhite("File menu", WindowRect(drop));
        pixauto::press_key_named("Esc");
        pixauto::press_key_named("Esc");
    });
    WaitFor("drop-down gone", [] { return pixauto::find_window_by_class("PixMenuDropDown") == 0; });

    Menu({"&File", "A&bout Pixora 100"});
    WaitFor("About box", [] { return pixauto::find_window(" Pixora 100 ", "PixDialog") != 0; });
    Do("the About box's icon", [] {
        const HWND about = pixauto::find_window(" Pixora 100 ", "PixDialog");
        const HWND icon = pixauto::find_control_by_text(about, "pxricon");
        ASSERT_NE(icon, 0);
        ExpectBlackAndWhite("icon", WindowRect(icon));
        EXPECT_TRUE(pixauto::click(pixauto::find_control(about, 1)));
    });
    WaitFor("About box gone",
            [] { return pixauto::find_window(" Pixora 100 ", "PixDialog") == 0; });

    Menu({"&File", "Save &As"});
    WaitDialog(" Save As ");
    Do("the format list's scroll track", [] {
        const RECT list = WindowRect(GetDlgItem(Dialog(" Save As "), 405));
        ExpectBlackAndWhite("format list", list);
        // A patch of the track below the thumb (at the top) and above the
        // lower arrow: a halftone, not a solid fill.
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        const int x = list.right - 1 - bar / 2;
        const int y = list.bottom - 1 - bar - 8;
        ExpectBlackAndWhite("track",
                            RECT{static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2),
                                 static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 3)});
    });
    Click(" Save As ", IDCANCEL);
    WaitGone(" Save As ");
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

} // namespace
