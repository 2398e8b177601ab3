// The application's side of a render test: a raw scan "image.pxf" written
// from pixels given in the test, and the steps a scan takes before and
// around its renderer (ScanState from the scan and the raw file, the
// preparation, "scan.pxf" created, the raw file opened). Progress texts are
// collected; unlocked blocks move on their next lock, so that a pointer
// kept past an unlock is caught.
#pragma once

#include <string>
#include <vector>

#include "app_fixture.h"
#include "image/create.h"
#include "pixora/pxfrec.h"
#include "pixplat/testing.h"
#include "render/prep.h"
#include "render/progress.h"
#include "render/rendin.h"
#include "render_reference.h"

class RenderTest : public AppTest {
  protected:
    using Bytes = render_ref::Bytes;
    using Renderer = int (*)(HFILE, HFILE);

    void SetUp() override {
        AppTest::SetUp();
        Progress().clear();
        SetProgressSink(&Collect);
        RawScanName = "image.pxf";
        PixTest_SetMoveOnLock(true);
    }
    void TearDown() override {
        PixTest_FailGlobalAlloc(0);
        PixTest_FailGlobalLock(0);
        PixTest_SetMoveOnLock(false);
        SetProgressSink(nullptr);
        AppTest::TearDown();
    }

    static std::vector<std::string>& Progress() {
        static std::vector<std::string> texts;
        return texts;
    }
    static void Collect(const char* text, int caption) {
        Progress().push_back(std::string(caption != 0 ? "caption:" : "") + text);
    }

    void WriteRaw(int mode, int w, int h, int levels, const Bytes& pixels, bool planar = true) {
        WriteBytes(path("image.pxf"), render_ref::RawFile(mode, w, h, levels, pixels, planar));
    }

    // Readies a scan of the mode for the raw file as the scan command does
    // and leaves out_ and in_ open; false when a step before the renderer
    // fails.
    bool Prepare(int16_t mode, int16_t dither, int16_t levels) {
        const Bytes raw = ReadBytes(path("image.pxf"));
        if (raw.size() < 192)
            return false;
        ScanStateRec s = GetState();
        s.scan_mode = mode;
        s.dither = dither;
        s.levels = levels;
        s.width = static_cast<uint16_t>(pxf_layout::get16(raw, 64 + 14));
        s.height = static_cast<uint16_t>(pxf_layout::get16(raw, 64 + 16));
        SetState(s);
        PrepareScanRender(mode, dither, levels);
        out_ = CreatePXfFile("scan.pxf", mode);
        OFSTRUCT of;
        in_ = OpenFile("image.pxf", &of, OF_READ);
        return out_ != HFILE_ERROR && in_ != HFILE_ERROR;
    }

    // Runs the renderer on a prepared scan with the message boxes and the
    // progress texts of the preparation cleared.
    int Run(Renderer renderer) {
        PixTest_ClearTranscript();
        Progress().clear();
        return renderer(out_, in_);
    }

    int Render(Renderer renderer, int16_t mode, int16_t dither, int16_t levels) {
        if (!Prepare(mode, dither, levels))
            return -100;
        const int result = Run(renderer);
        CloseBoth();
        return result;
    }

    // Closes whichever of the two files is still open; true for each that
    // was.
    std::pair<bool, bool> CloseBoth() {
        const bool out_open = _lclose(out_) == 0;
        const bool in_open = _lclose(in_) == 0;
        return {out_open, in_open};
    }

    Bytes Output() const { return ReadBytes(path("scan.pxf")); }
    Bytes Palette() const {
        const Bytes b = Output();
        return Bytes(b.begin() + 192, b.begin() + 960);
    }
    Bytes Pixels() const {
        const Bytes b = Output();
        return Bytes(b.begin() + 960, b.end());
    }
    Bytes Descriptor() const {
        const Bytes b = Output();
        return Bytes(b.begin() + 64, b.begin() + 192);
    }

    // The message boxes shown, by text.
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const std::string& line : PixTest_Transcript()) {
            const auto from = line.find(" text=\"");
            const auto to = line.find("\" buttons=");
            if (line.rfind("msgbox ", 0) == 0 && from != std::string::npos &&
                to != std::string::npos)
                texts.push_back(line.substr(from + 7, to - from - 7));
        }
        return texts;
    }

    HFILE out_ = HFILE_ERROR;
    HFILE in_ = HFILE_ERROR;
};
