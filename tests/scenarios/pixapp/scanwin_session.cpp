/*
 * Queues the moves of a user at the scanning window and reads back what the window shows. Click,
 * Prescan, TypeEdge and DragOnBed append steps and return at once; the moves happen later, inside
 * Run. Text, Bed and Indices read live windows, so the tests call them from within a step.
 * StartScanner acts immediately and comes before Run.
 */
#include "scanwin_session.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <strings.h>

#include "core/pixapp.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "pxf_layout.h"
#include "scan/scan.h"
#include "scan/scntrl.h"
#include "view_reference.h"

void ScanWinTest::SetUp() {
    SessionTest::SetUp();
    UseAdapter("vga256");
    SetIni("scanr", "sdv", "scanr.sdv");
}

// Stays within 16 to 215, and a step of one pixel across or down changes it, so a picture shifted
// by a pixel doesn't match.
uint8_t ScanWinTest::DocumentGray(int x, int y) {
    return static_cast<uint8_t>(16 + (x * 3 + y * 5) % 200);
}

// For gray 16 at (0, 0), 255 x (16 / 255)^0.45 is 73.4, so entry 73 of the map is the result. The
// map is built on the first call and kept.
uint8_t ScanWinTest::PrescanLevel(int x, int y) {
    static const std::vector<uint8_t> map = pxf_layout::LevelMap(64);
    const double g = DocumentGray(x, y) / 255.0;
    return map[static_cast<uint8_t>(std::floor(255.0 * std::pow(g, 0.45)))];
}

std::unique_ptr<Jx100Emu> ScanWinTest::StartScanner(std::vector<std::string> options) {
    const std::string doc = path("document.ppm");
    {
        // The block closes the file, and so flushes it, before the emulator is given its path.
        std::ofstream out(doc, std::ios::binary);
        out << "P6\n" << kBedWidth << " " << kBedHeight << "\n255\n";
        for (int y = 0; y < kBedHeight; ++y)
            for (int x = 0; x < kBedWidth; ++x) {
                const char g = static_cast<char>(DocumentGray(x, y));
                const char px[3] = {g, g, g};
                out.write(px, 3);
            }
    }
    options.insert(options.begin(), {"--document", doc});
    auto emu = std::make_unique<Jx100Emu>(options);
    EXPECT_TRUE(emu->ok()) << emu->error();
    setenv("PIXORA_COM1", emu->pty().c_str(), 1);
    return emu;
}

void ScanWinTest::OpenScanWindow() {
    ContinueAbout();
    Menu({"&File", "Sca&n"});
    WaitFor("scan control dialog",
            [] { return hDlgModeless != 0 && IsWindowVisible(hDlgModeless) && hWndPopUp != 0; });
}

void ScanWinTest::Click(int id) {
    // The dialog doesn't exist yet when the step is queued, so its handle is read when the step
    // runs.
    Do("click " + std::to_string(id),
       [id] { EXPECT_TRUE(pixauto::click(GetDlgItem(hDlgModeless, id))) << id; });
}

void ScanWinTest::Prescan() {
    Click(IDD_PRESCAN);
    WaitFor("prescan done", [] { return bPrescan == 1; });
    Do("painted", [] { pixauto::pump_until_idle(); });
}

void ScanWinTest::TypeEdge(int id, const std::string& text) {
    Click(id);
    Do("replace " + std::to_string(id), [text] {
        // End, then Shift+Home, selects the whole text, so typing replaces it.
        pixauto::press_key(VK_END);
        pixauto::press_key(VK_HOME, pixauto::kShift);
        pixauto::type_text(text.c_str());
    });
    Do("leave", [] { pixauto::press_key(VK_TAB); });
    Do("taken", [] { pixauto::pump_until_idle(); });
}

void ScanWinTest::DragOnBed(const std::vector<std::pair<int, int>>& points, bool shift) {
    Do("drag on the bed", [points, shift] {
        const HWND bed = hWnd_ScanBed;
        ASSERT_NE(bed, 0);
        for (size_t i = 0; i < points.size(); ++i) {
            const LPARAM at = MAKELONG(points[i].first, points[i].second);
            if (i == 0)
                SendMessage(bed, WM_LBUTTONDOWN, MK_LBUTTON | (shift ? MK_SHIFT : 0), at);
            else
                SendMessage(bed, WM_MOUSEMOVE, MK_LBUTTON, at);
        }
        // The release repeats the last point, so points must not be empty; a single point makes a
        // press and release in place.
        const auto& last = points.back();
        SendMessage(bed, WM_LBUTTONUP, 0, MAKELONG(last.first, last.second));
    });
}

std::string ScanWinTest::Text(int id) {
    return pixauto::window_text(GetDlgItem(hDlgModeless, id));
}

std::vector<uint8_t> ScanWinTest::Indices(HWND wnd) {
    RECT rc;
    GetClientRect(wnd, &rc);
    POINT o{0, 0};
    ClientToScreen(wnd, &o);
    return view_reference::ScreenIndices(RECT{o.x, o.y, static_cast<int16_t>(o.x + rc.right),
                                              static_cast<int16_t>(o.y + rc.bottom)});
}

std::vector<uint8_t> ScanWinTest::Bed() {
    return Indices(hWnd_ScanBed);
}

std::set<int> ScanWinTest::Outline(const RECT& r) {
    std::set<int> out;
    auto put = [&](int x, int y) {
        // Without the bounds test x = 200 would count as the first pixel of the next row. For the
        // full bed, (0, 0, 200, 320), the right and bottom edges fall outside and 200 + 320 - 1 =
        // 519 pixels remain.
        if (x >= 0 && x < kBedWidth && y >= 0 && y < kBedHeight)
            out.insert(y * kBedWidth + x);
    };
    for (int x = r.left; x <= r.right; ++x) {
        put(x, r.top);
        put(x, r.bottom);
    }
    for (int y = r.top; y <= r.bottom; ++y) {
        put(r.left, y);
        put(r.right, y);
    }
    return out;
}

int ScanWinTest::BeepCount() {
    return static_cast<int>(TranscriptWith("beep type=0").size());
}

std::string ScanWinTest::Found(const std::string& name) const {
    for (const auto& e : std::filesystem::directory_iterator(dir()))
        if (strcasecmp(e.path().filename().c_str(), name.c_str()) == 0)
            return e.path().string();
    return "";
}
