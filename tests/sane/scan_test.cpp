// scanimage against the emulator: every mode at every resolution, of the
// whole bed and of a small area, gives the document as the emulator
// samples it; the same area scanned by SERSCAN holds the same pixels.
#include <gtest/gtest.h>

#include "sane_fixture.h"
#include "serscan_process.h"

namespace {

using sane_ref::Kind;
using sane_ref::Settings;

struct ModeCase {
    const char* name;
    Kind kind;
    bool gamma;
    int threshold;
    bool negative;
};

// SaneLikeSerscan picks its cases by index, so the order counts: 1, 3, 4 and 5 are ColorGamma,
// GrayGamma and the two Lineart entries. The threshold is unused outside Lineart. A luma of 150 is
// light at threshold 100 and dark at 200, but negative turns the latter round, so both Lineart
// cases give a 0 bit.
const ModeCase kModes[] = {
    {"Color", Kind::Color, false, 128, false},
    {"ColorGamma", Kind::Color, true, 128, false},
    {"Gray", Kind::Gray, false, 128, false},
    {"GrayGamma", Kind::Gray, true, 128, false},
    {"Lineart", Kind::Lineart, false, 100, false},
    {"LineartNegative", Kind::Lineart, false, 200, true},
};

// The window is a function because the resolution comes from a separate test parameter; SettingsOf
// joins the two.
struct AreaCase {
    const char* name;
    scan_ref::Window (*window)(int dpi);
};

const AreaCase kAreas[] = {{"FullBed", FullBed}, {"SmallArea", SmallArea}};
const int kResolutions[] = {50, 100, 200};

using ScanCase = std::tuple<ModeCase, int, AreaCase>;

class SaneScan : public SaneTest, public ::testing::WithParamInterface<ScanCase> {};

Settings SettingsOf(const ScanCase& c) {
    const auto& [mode, dpi, area] = c;
    return {mode.kind, area.window(dpi), mode.gamma, mode.threshold, mode.negative};
}

TEST_P(SaneScan, GivesTheDocumentAsSampled) {
    StartScanner();
    const Settings s = SettingsOf(GetParam());
    const ScanimageRun run = Scan(s);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(HoldsTheDocument(run.out, s));
    // Waiting for the cancel command lets the emulator's log reach the end of the scan before it
    // is searched for PROTO lines; searched at once, it could still lack a late one.
    ASSERT_TRUE(emu_->wait_for("CMD <CAN>"));
    EXPECT_EQ(emu_->lines_starting("PROTO "), std::vector<std::string>());
}

// Gives names such as Color_50_FullBed. googletest accepts only letters, digits and underscores
// here, so the names in the tables must keep to them.
std::string ScanCaseName(const ::testing::TestParamInfo<ScanCase>& info) {
    const auto& [mode, dpi, area] = info.param;
    return std::string(mode.name) + "_" + std::to_string(dpi) + "_" + area.name;
}

// Six modes, three resolutions and two areas make 36 tests.
INSTANTIATE_TEST_SUITE_P(, SaneScan,
                         ::testing::Combine(::testing::ValuesIn(kModes),
                                            ::testing::ValuesIn(kResolutions),
                                            ::testing::ValuesIn(kAreas)),
                         ScanCaseName);

// SERSCAN's raw scan file of the same area, turned into SANE's layout:
// colour records of a red, a green and a blue row; gray levels (256 of
// them, so the samples themselves); black and white one byte a pixel,
// 1 for light.
scan_ref::Bytes SerscanPixels(const scan_ref::Bytes& file, const Settings& s) {
    const int w = s.window.pixels();
    const int h = s.window.lines();
    // The rows start 960 bytes into the file.
    const uint8_t* data = file.data() + 960;
    scan_ref::Bytes out;
    for (int y = 0; y < h; ++y) {
        if (s.kind == Kind::Color) {
            // A record holds w bytes of each colour in turn, so colour c of pixel x is at c * w +
            // x: with w = 36, pixel 2 is at 2, 38 and 74.
            const uint8_t* rec = data + static_cast<size_t>(y) * 3 * w;
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    out.push_back(rec[c * w + x]);
        } else if (s.kind == Kind::Gray) {
            out.insert(out.end(), data + static_cast<size_t>(y) * w,
                       data + static_cast<size_t>(y + 1) * w);
        } else {
            // A 0 byte is dark and sets a bit, as Frame does. With w = 36 a row takes 5 bytes, and
            // pixel 35 sets 0x80 >> 3 = 0x10 in byte 4.
            scan_ref::Bytes row(static_cast<size_t>((w + 7) / 8), 0);
            for (int x = 0; x < w; ++x)
                if (data[static_cast<size_t>(y) * w + x] == 0)
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

class SaneLikeSerscan : public SaneTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SaneLikeSerscan, HoldsTheSamePixels) {
    StartScanner();
    const ModeCase& m = GetParam();
    const Settings s = {m.kind, SmallArea(100), m.gamma, m.threshold, m.negative};
    const ScanimageRun run = Scan(s);
    ASSERT_EQ(run.status, 0) << run.err;
    sane_ref::Pnm image;
    size_t pos = 0;
    ASSERT_TRUE(sane_ref::ReadPnm(run.out, pos, image));

    const scan_ref::Window& w = s.window;
    const int mode = m.kind == Kind::Color ? 0 : m.kind == Kind::Gray ? 1 : 3;
    // SERSCAN takes the area in half steps, so the window is doubled: left 7 becomes 14 and width
    // 9 becomes 18. Its negative switch is the other way round, hence the inversion.
    const scan_ref::Args a = {2 * w.left, 2 * w.width, 2 * w.top,   2 * w.height,
                              mode,       1,           m.gamma,     256,
                              1,          0,           !m.negative, m.threshold};
    // scanimage has ended by now, since RunScanimage waits for it, so the two programs use the
    // emulator's port in turn.
    const SerscanRun serscan =
        RunSerscan(a.argv(), {"PIXORA_COM1=" + emu_->pty(), "PIXORA_TIME_SCALE="});
    ASSERT_EQ(serscan.status, 0) << serscan.out;
    EXPECT_TRUE(image.data == SerscanPixels(ReadBytes(path("image.pxf")), s));
}

INSTANTIATE_TEST_SUITE_P(, SaneLikeSerscan,
                         ::testing::Values(kModes[1], kModes[3], kModes[4], kModes[5]),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
