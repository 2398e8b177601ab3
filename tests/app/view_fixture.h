// The view window's side of a test: the emulated display chosen before the
// platform starts, a window standing for the main window (its Close command
// destroys the view, as the main window's does), the start-up state that
// the main window sets up (metrics, the two saved palettes, the system
// colours), small rendered PXF files made here, and readers of what the
// screen shows: framebuffer indices, the DAC, the palette registers and the
// colours a user sees.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/pixapp.h"
#include "main_metrics.h"
#include "pixplat/automation.h"
#include "pixplat/display.h"
#include "pxf_layout.h"
#include "render/dacs.h"
#include "render/edit_img.h"
#include "render/vid_tst.h"
#include "save/saveas.h"
#include "view_reference.h"

namespace view_test {

using Bytes = std::vector<uint8_t>;

// A rendered image as its file holds it.
struct Image {
    unsigned cls = 0;
    unsigned width = 0, height = 0;
    unsigned levels = 254;
    Bytes palette; // 768 bytes
    Bytes pixels;  // width * height
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + size_t(x)]; }
};

// Palette entries that all differ: the low six bits of the index in red,
// its top two bits and low four in green, and a third mix in blue. Entry 0
// is black, as in every rendered file.
inline Bytes DistinctPalette() {
    Bytes p(768);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i & 63);
        p[3 * i + 1] = static_cast<uint8_t>((i >> 6) * 16 + (i & 15));
        p[3 * i + 2] = static_cast<uint8_t>((i * 7) & 63);
    }
    return p;
}

// A colour image whose pixels change along both axes, so that a picture
// shifted by a few pixels does not match.
inline Image ColourImage(unsigned w, unsigned h) {
    Image im;
    im.cls = 0;
    im.width = w;
    im.height = h;
    im.palette = DistinctPalette();
    im.pixels.resize(size_t(w) * h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            im.pixels[size_t(y) * w + x] =
                static_cast<uint8_t>((x * 3 + y * 7 + (x * y) / 5) & 255);
    return im;
}

// A gray image of n levels with the palette a rendered gray file has
// (entry i = i * step, step = 64 / n raised to 1; later entries 63).
inline Image GrayImage(unsigned w, unsigned h, unsigned n) {
    Image im;
    im.cls = 1;
    im.width = w;
    im.height = h;
    im.levels = n;
    unsigned step = 64 / n;
    if (step == 0)
        step = 1;
    im.palette.resize(768);
    for (unsigned i = 0; i < 256; ++i)
        im.palette[3 * i] = im.palette[3 * i + 1] = im.palette[3 * i + 2] =
            static_cast<uint8_t>(i < n ? i * step : 63);
    im.pixels.resize(size_t(w) * h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            im.pixels[size_t(y) * w + x] = static_cast<uint8_t>((x + 3 * y) % n);
    return im;
}

// The bytes of the image's rendered PXF file.
inline Bytes FileBytes(const Image& im) {
    using namespace pxf_layout;
    return Concat({FileHeader(), Descriptor(Rendered(im.cls, im.width, im.height, im.levels)),
                   im.palette, im.pixels});
}

// Offsets in the file of the descriptor fields that the tests change.
constexpr size_t kWidthAt = 64 + 14;
constexpr size_t kHeightAt = 64 + 16;
constexpr size_t kDataOffsetAt = 64 + 54;
constexpr size_t kPalOffsetAt = 64 + 58;

// The display's 6-bit to 8-bit scale of a DAC value.
inline uint32_t Rgb8(const uint8_t* rgb6) {
    auto s = [](uint8_t v) { return uint32_t((v & 63) << 2 | (v & 63) >> 4); };
    return s(rgb6[0]) << 16 | s(rgb6[1]) << 8 | s(rgb6[2]);
}

} // namespace view_test

class ViewTest : public AppTest {
  protected:
    using Bytes = view_test::Bytes;
    using Image = view_test::Image;

    // The adapter of the test's display; chosen before the platform starts.
    virtual std::string Adapter() const { return "vga256"; }

    void SetUp() override {
        setenv("PIXORA_ADAPTER", Adapter().c_str(), 1);
        setenv("PIXORA_SCREEN", "640x480", 1);
        setenv("PIXORA_DISPLAY", "headless", 1);
        AppTest::SetUp();

        const std::string a = Adapter();
        V_DEVICE = a == "ega16" ? VDEV_OTHER : a == "8514" ? VDEV_8514 : VDEV_VGA256;
        PalMethod = V_DEVICE == VDEV_OTHER ? 67 : 0;
        if (V_DEVICE == VDEV_8514) {
            ASSERT_EQ(test_8514(), 0);
        }

        WNDCLASS wc{};
        wc.lpfnWndProc = MainProc;
        wc.hInstance = hInst;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = "ViewTestMain";
        ASSERT_TRUE(RegisterClass(&wc));
        WNDCLASS vc{};
        vc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
        vc.lpfnWndProc = ViewWndProc;
        vc.hInstance = hInst;
        vc.hCursor = LoadCursor(0, IDC_ARROW);
        vc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        vc.lpszClassName = "ViewWnd";
        ASSERT_TRUE(RegisterClass(&vc));

        hMainWnd = CreateWindow("ViewTestMain", " Pixora 100 ", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                                hInst, nullptr);
        ASSERT_NE(hMainWnd, 0);
        TakeMainWindowMetrics();

        // A start-up palette that no image here has, saved as the main
        // window saves it.
        startup_palette_.resize(768);
        for (int i = 0; i < 768; ++i)
            startup_palette_[i] = static_cast<uint8_t>((i * 13 + 7) % 64);
        SetAllDacs(startup_palette_.data(), V_DEVICE, TempRegs);
        hPrePal = AllocResMem(0x301, GHND, PAL_BYTES);
        hTmpPal = AllocResMem(0x301, GHND, PAL_BYTES);
        ASSERT_NE(hPrePal, 0);
        ASSERT_NE(hTmpPal, 0);
        SavePalette(hPrePal, PreRegs);
        SavePalette(hTmpPal, TmpRegs);
        for (int i = 0; i < SYS_COLOR_COUNT; ++i)
            sys_colors[i] = GetSysColor(i);
        image_active = bSaveEnabled = 0;
        IsLongGray = 0;
        pixauto::pump_until_idle();
    }

    void TearDown() override {
        PixTest_FailGlobalAlloc(0);
        PixTest_FailGlobalLock(0);
        if (hWnd_ViewWnd != 0 && IsWindow(hWnd_ViewWnd))
            DestroyWindow(hWnd_ViewWnd);
        hWnd_ViewWnd = 0;
        if (hMainWnd != 0)
            DestroyWindow(hMainWnd);
        hMainWnd = 0;
        hPrePal = hTmpPal = 0;
        AppTest::TearDown();
    }

    static void SavePalette(HGLOBAL h, BYTE* regs) {
        BYTE* p = static_cast<BYTE*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        GetAllDacs(p, V_DEVICE, regs);
        GlobalUnlock(h);
    }
    static Bytes Block(HGLOBAL h) {
        Bytes b(PAL_BYTES);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        if (p != nullptr) {
            std::memcpy(b.data(), p, b.size());
            GlobalUnlock(h);
        }
        return b;
    }

    // Stands for the main window: its Close command destroys the view.
    static LRESULT MainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_COMMAND && wp == 202) {
            ++close_commands_;
            if (hWnd_ViewWnd != 0 && IsWindow(hWnd_ViewWnd))
                DestroyWindow(hWnd_ViewWnd);
            hWnd_ViewWnd = 0;
            return 0;
        }
        return DefWindowProc(wnd, msg, wp, lp);
    }

    // Writes the image's file (or the given bytes) under the name.
    void Write(const std::string& name, const Bytes& bytes) { WriteBytes(path(name), bytes); }
    void Write(const std::string& name, const Image& im) { Write(name, view_test::FileBytes(im)); }

    // Opens the file and shows it as File Open does; the result of
    // edit_image, with the application's messages handled afterwards.
    int Show(const std::string& name) {
        std::snprintf(OpenName, sizeof OpenName, "%s", name.c_str());
        const HFILE fh = _lopen(name.c_str(), READ);
        EXPECT_NE(fh, HFILE_ERROR) << name;
        if (fh == HFILE_ERROR)
            return -2;
        const int result = edit_image(hInst, fh);
        if (result == -1 && (hWnd_ViewWnd == 0 || !IsWindow(hWnd_ViewWnd)))
            _lclose(fh);
        pixauto::pump_until_idle();
        return result;
    }
    int Show(const Image& im) {
        Write("view.pxf", im);
        return Show("view.pxf");
    }

    // A scroll message to the view, as its bars send them.
    static void Scroll(UINT msg, int code, int pos = 0) {
        SendMessage(hWnd_ViewWnd, msg, static_cast<WPARAM>(code), MAKELONG(pos, 0));
    }

    // The view's client area on the screen.
    static RECT ClientOnScreen() {
        RECT rc;
        GetClientRect(hWnd_ViewWnd, &rc);
        POINT o{0, 0};
        ClientToScreen(hWnd_ViewWnd, &o);
        return RECT{o.x, o.y, static_cast<int16_t>(o.x + rc.right),
                    static_cast<int16_t>(o.y + rc.bottom)};
    }

    static Bytes ScreenIndices(const RECT& r) { return view_reference::ScreenIndices(r); }
    static Bytes Dac() { return view_reference::Dac(); }
    // Palette registers 0..7 through the video BIOS.
    static Bytes PaletteRegisters() {
        Bytes regs(8);
        for (int i = 0; i < 8; ++i) {
            PIXREGS in{}, out{};
            in.ax = 0x1007;
            in.bx = static_cast<WORD>(i);
            int86(0x10, &in, &out);
            regs[i] = HIBYTE(out.bx);
        }
        return regs;
    }

    // Checks every pixel of the view's client area: its framebuffer index
    // is expected(x, y) (client coordinates), and the colour the screen
    // shows there is that index's DAC entry (unless colours is false). The
    // colour shown is a function of the index, so it is read at one pixel
    // of each index. Stops at the first few mismatches.
    template <typename Expected> void ExpectClientShows(Expected expected, bool colours = true) {
        ASSERT_NE(hWnd_ViewWnd, 0);
        const RECT r = ClientOnScreen();
        const int w = r.right - r.left, h = r.bottom - r.top;
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        const Bytes idx = ScreenIndices(r);
        const Bytes dac = Dac();
        int bad = 0;
        bool seen[256] = {};
        for (int y = 0; y < h && bad < 5; ++y) {
            for (int x = 0; x < w && bad < 5; ++x) {
                const uint8_t got = idx[size_t(y) * w + x];
                const uint8_t want = static_cast<uint8_t>(expected(x, y));
                if (got != want) {
                    ADD_FAILURE() << "index at client (" << x << ", " << y << "): " << int(got)
                                  << ", expected " << int(want);
                    ++bad;
                    continue;
                }
                if (!colours || seen[want])
                    continue;
                seen[want] = true;
                const int64_t shown = pixauto::pixel(r.left + x, r.top + y);
                if (shown != int64_t(view_test::Rgb8(&dac[3 * size_t(want)]))) {
                    ADD_FAILURE() << "colour at client (" << x << ", " << y << "): " << std::hex
                                  << shown;
                    ++bad;
                }
            }
        }
    }

    // Transcript lines that show a message box with this text.
    static int BoxesWith(const std::string& text) {
        int n = 0;
        for (const std::string& line : PixTest_Transcript())
            if (line.rfind("msgbox ", 0) == 0 &&
                line.find("text=\"" + text + "\"") != std::string::npos)
                ++n;
        return n;
    }
    static int Beeps() {
        int n = 0;
        for (const std::string& line : PixTest_Transcript())
            n += line.rfind("beep ", 0) == 0;
        return n;
    }
    static bool AnyBox() {
        for (const std::string& line : PixTest_Transcript())
            if (line.rfind("msgbox ", 0) == 0)
                return true;
        return false;
    }

    Bytes startup_palette_;
    static inline int close_commands_ = 0;
};

// The same tests on each adapter given as the parameter.
class ViewAdapterTest : public ViewTest, public ::testing::WithParamInterface<const char*> {
  protected:
    std::string Adapter() const override { return GetParam(); }
};
