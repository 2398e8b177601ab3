// The application's side of the standard driver: scanr.sdv loaded by file
// name, its exports looked up by the names the application uses (in mixed
// case), ScanState allocated as the main window does and the driver opened
// once; then prescans and scans as the application runs them.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "pixora/sdvproc.h"
#include "pixplat/testing.h"
#include "pxf_layout.h"

// A message box as Boxes() lists it: MyAlert's caption, or AlertR's.
inline std::string Drv(const std::string& text) {
    return " ScanDriver Message |" + text;
}
inline std::string DrvR(const std::string& text) {
    return " Scan Driver Message |" + text;
}

// A scan area in 1/50 inch, as the application passes it.
struct Area {
    int16_t left, top, width, height;
};

class ScanrHost : public AppTest {
  protected:
    // time_scale: the tick count runs this many times faster (set before
    // the platform first reads it), so that time-outs pass quickly. open:
    // the driver is opened in SetUp, as the application does at start-up.
    // library: the driver's file (the fast build's tests use this host too).
    explicit ScanrHost(int time_scale = 1, bool open = true, const char* library = "scanr.sdv")
        : time_scale_(time_scale), open_(open), library_(library) {}

    void SetUp() override {
        if (time_scale_ > 1)
            setenv("PIXORA_TIME_SCALE", std::to_string(time_scale_).c_str(), 1);
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        lib_ = LoadLibrary(library_);
        ASSERT_GE(lib_, 32);
        Get(Open, "SDV_OpenScanner");
        Get(Init, "SDV_InitScanner");
        Get(PreScan, "SDV_PreScanToFile");
        Get(ScanToFile, "SDV_ScanToFile");
        Get(Fail, "FailScan");
        if (open_) {
            info_ = Open(0, hScanState, lib_, hInst);
            ASSERT_GT(info_, 0);
        }
        PixTest_ClearTranscript();
    }
    void TearDown() override {
        if (Fail != nullptr)
            Fail(0, nullptr);
        if (lib_ >= 32)
            FreeLibrary(lib_);
        unsetenv("PIXORA_COM1");
        unsetenv("PIXORA_COM2");
        AppTest::TearDown();
    }

    template <typename F> void Get(F*& f, const char* name) {
        f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        ASSERT_NE(f, nullptr) << name;
    }

    // COM1 (or COM2) is the device.
    static void UsePort(const std::string& device, int port = 1) {
        setenv(port == 1 ? "PIXORA_COM1" : "PIXORA_COM2", device.c_str(), 1);
    }

    // SDV_InitScanner as the application calls it for a scan.
    int16_t InitFor(int16_t mode, Area a, double dpi, bool gamma) {
        return Init(0, a.left, a.top, a.width, a.height, 0, mode, 0, gamma ? 1 : 0, dpi, dpi, 0, 0);
    }

    // A full scan into "image.pxf" as the application runs it: ScanState
    // holds the mode, the driver is initialised (an optimised-gray scan as
    // colour) and the transfer runs.
    int16_t Scan(int16_t mode, Area a, double dpi, bool gamma) {
        ScanStateRec s = GetState();
        s.scan_mode = mode;
        s.gamma = gamma ? 1 : 0;
        SetState(s);
        if (InitFor(mode == 2 ? 0 : mode, a, dpi, gamma) != 0)
            return -100;
        return ScanToFile("image.pxf");
    }

    // A prescan of the area into "prescan.tmp" as the application runs it:
    // the file is created first and closed afterwards.
    int16_t Prescan(Area a) {
        const HFILE fh = _lcreat("prescan.tmp", 0);
        if (fh == HFILE_ERROR)
            return -100;
        int16_t result = Init(0, a.left, a.top, a.width, a.height, 0, 4, 0, 1, 50.0, 50.0, 0, 0);
        if (result == 0)
            result = PreScan(static_cast<int16_t>(fh), nullptr, 0, 0);
        _lclose(fh);
        return result;
    }

    // Texts of the message boxes shown since the transcript was cleared,
    // each with its caption in front: " ScanDriver Message |text".
    static std::vector<std::string> Boxes() {
        std::vector<std::string> boxes;
        for (const std::string& line : PixTest_Transcript()) {
            if (line.rfind("msgbox ", 0) != 0)
                continue;
            const std::string cap_key = "caption=\"";
            const std::string text_key = "\" text=\"";
            const std::string end_key = "\" buttons=";
            const size_t c = line.find(cap_key);
            const size_t t = line.find(text_key);
            const size_t e = line.find(end_key);
            if (c == std::string::npos || t == std::string::npos || e == std::string::npos)
                continue;
            const size_t cs = c + cap_key.size();
            const size_t ts = t + text_key.size();
            boxes.push_back(line.substr(cs, t - cs) + "|" + line.substr(ts, e - ts));
        }
        return boxes;
    }

    // After a transfer: no port left open, the keyboard and mouse given
    // back, no status window, and only the blocks there were before.
    void ExpectCleanEnd(unsigned blocks_before) {
        EXPECT_LT(GetCommError(0, nullptr), 0) << "COM1 still open";
        EXPECT_LT(GetCommError(1, nullptr), 0) << "COM2 still open";
        EXPECT_TRUE(IsHardwareInputEnabled());
        EXPECT_EQ(FindWindow(nullptr, "Scan Status"), 0);
        EXPECT_EQ(PixTest_GlobalBlockCount(), blocks_before);
    }

    // What a raw scan file holds in front of its pixel data.
    static pxf_layout::Bytes RawHeader(int mode, unsigned w, unsigned h, unsigned levels,
                                       int map_levels) {
        pxf_layout::Bytes b = pxf_layout::FileHeader();
        const pxf_layout::Bytes d = pxf_layout::Descriptor(pxf_layout::Raw(mode, w, h, levels, 24));
        b.insert(b.end(), d.begin(), d.end());
        pxf_layout::Bytes table = pxf_layout::LevelMap(map_levels);
        table.resize(768, 0);
        b.insert(b.end(), table.begin(), table.end());
        return b;
    }

    HINSTANCE lib_ = 0;
    int16_t info_ = 0;
    SDV_OpenScannerProc Open = nullptr;
    SDV_InitScannerProc Init = nullptr;
    SDV_PreScanToFileProc PreScan = nullptr;
    SDV_ScanToFileProc ScanToFile = nullptr;
    FailScanProc Fail = nullptr;

  private:
    int time_scale_;
    bool open_;
    const char* library_;
};
