// Sessions with the scanning window: pixora with the standard driver
// scanr.sdv (and, where a test scans, the scanner emulator on COM1), the
// scanning window opened from the menu, and what its bed, rulers and scan
// control dialog show, read from the emulated display.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "emulator.h"
#include "pixplat/api.h"
#include "session.h"

class ScanWinTest : public SessionTest {
  public:
    // The gray of the document's pixel and the prescan level the driver
    // makes of it (gamma on, 64 levels).
    static uint8_t DocumentGray(int x, int y);
    static uint8_t PrescanLevel(int x, int y);
    // Bed pixels on the outline of the rectangle (both corners included),
    // as y * 200 + x.
    static std::set<int> Outline(const RECT& r);

  protected:
    void SetUp() override;

    // The emulator with a document of the test's own on the bed: a gray
    // picture of exactly the bed's 200 x 320 pixels at 50 dpi, so that
    // prescan pixel (x, y) is picture pixel (x, y). COM1 is pointed at it.
    std::unique_ptr<Jx100Emu> StartScanner(std::vector<std::string> options = {});
    // About box closed, File > Scan, the dialog there.
    void OpenScanWindow();
    // Clicks a control of the scan control dialog.
    void Click(int id);
    // The prescan button, and the prescan done.
    void Prescan();
    // Types text into an edge box in place of what it holds and leaves it
    // with Tab.
    void TypeEdge(int id, const std::string& text);

    // Steps of a drag on the bed in bed pixels, each point a mouse
    // message; shift holds Shift on the button's press.
    void DragOnBed(const std::vector<std::pair<int, int>>& points, bool shift = false);

    static std::string Text(int id);
    // The framebuffer indices of the bed (200 x 320), of the rulers' shown
    // parts, and of a window's client area.
    static std::vector<uint8_t> Bed();
    static std::vector<uint8_t> Indices(HWND wnd);
    static int BeepCount();
    // The host path of the file of the test's directory whose name
    // matches without regard to case (as the program's names do), or "".
    std::string Found(const std::string& name) const;
};

constexpr int kBedWidth = 200;
constexpr int kBedHeight = 320;
constexpr uint8_t kWhite = 255;
