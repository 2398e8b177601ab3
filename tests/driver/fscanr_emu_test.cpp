// The fast driver with the real SERSCAN against jx100-emu, beside the
// standard driver on the same emulator: for the same document and
// settings, the prescan and every kind of scan leave the same
// "prescan.tmp" and the same "image.pxf" byte for byte, but for three
// fields of its descriptor that SERSCAN's header writer fills in its own
// way: the level count it was started with, the class of the mode it was
// started in (an optimised-gray scan runs as colour), and no palette entry
// size. A colour file from SERSCAN carries no level map in its palette
// block either (only a gray scan makes one), where the standard driver
// puts the map of its level count; the application reads neither.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emulator.h"
#include "fscanr_host.h"

namespace {

// Where two files first differ, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return "first difference at byte " + std::to_string(i) + ": " + std::to_string(a[i]) +
                   " and " + std::to_string(b[i]);
    return a.size() == b.size()
               ? "none"
               : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

struct Setting {
    const char* what;
    int16_t mode;
    Area area;
    double dpi;
    bool gamma;
    int16_t levels, dither, positive, threshold;
    uint16_t serscan_levels, serscan_class;
};

// Descriptor fields (offsets in the file) that SERSCAN writes its own way.
constexpr size_t kClassAt = 64 + 4, kLevelsAt = 64 + 20, kEntryBitsAt = 64 + 48;

uint16_t Word(const std::vector<uint8_t>& file, size_t at) {
    return at + 1 < file.size() ? static_cast<uint16_t>(file[at] | file[at + 1] << 8) : 0xFFFF;
}

// The palette block of a raw scan file.
constexpr size_t kMapAt = 192, kMapEnd = 960;

std::vector<uint8_t> WithoutOwnFields(std::vector<uint8_t> file, bool colour) {
    for (size_t at : {kClassAt, kLevelsAt, kEntryBitsAt})
        if (at + 1 < file.size())
            file[at] = file[at + 1] = 0;
    if (colour && file.size() >= kMapEnd)
        std::fill(file.begin() + kMapAt, file.begin() + kMapEnd, 0);
    return file;
}

class FscanrEmu : public FscanrHost {
  protected:
    FscanrEmu() : FscanrHost(false, false) {}

    void SetUp() override {
        FscanrHost::SetUp();
        if (HasFatalFailure())
            return;
        // The test chart is the document.
        emu_ = std::make_unique<Jx100Emu>();
        ASSERT_TRUE(emu_->ok()) << emu_->error();
        UsePort(emu_->pty());
        WriteProfileString("scanr", "port", "0");
        ASSERT_GT(Open(0, hScanState, lib_, hInst), 0);
        standard_ = LoadLibrary("scanr.sdv");
        ASSERT_GE(standard_, 32);
    }
    void TearDown() override {
        if (standard_ >= 32)
            FreeLibrary(standard_);
        FscanrHost::TearDown();
        emu_.reset();
    }

    // The prescan and the scan of the setting, through the library that
    // the host's exports are taken from; the two files they leave.
    std::vector<uint8_t> PrescanAndScan(const Setting& s, std::vector<uint8_t>* raw) {
        SetScanSettings(s.levels, s.dither, s.positive, s.threshold);
        EXPECT_EQ(Prescan({0, 0, 200, 320}), 0);
        const std::vector<uint8_t> prescan = ReadBytes(path("prescan.tmp"));
        EXPECT_GT(Scan(s.mode, s.area, s.dpi, s.gamma), 0);
        *raw = ReadBytes(path("image.pxf"));
        return prescan;
    }

    // Binds the host to the standard driver, opened as the application
    // opens a driver.
    void UseStandard() {
        lib_ = standard_;
        Get(Open, "SDV_OpenScanner");
        Get(Init, "SDV_InitScanner");
        Get(PreScan, "SDV_PreScanToFile");
        Get(ScanToFile, "SDV_ScanToFile");
        ASSERT_GT(Open(0, hScanState, lib_, hInst), 0);
        standard_ = 0; // freed by the host
    }

    std::unique_ptr<Jx100Emu> emu_;
    HINSTANCE standard_ = 0;
};

TEST_F(FscanrEmu, SameFilesAsTheStandardDriver) {
    // Every setting follows a prescan, whose 64 levels a colour scan
    // passes on.
    const Setting settings[] = {
        {"colour at 100 dpi", 0, {10, 20, 120, 90}, 100.0, false, 256, 0, 1, 128, 64, 0},
        {"colour at 200 dpi with gamma", 0, {60, 100, 40, 30}, 200.0, true, 254, 0, 1, 128, 64, 0},
        {"optimised gray", 2, {0, 0, 200, 320}, 50.0, true, 32, 0, 1, 128, 64, 0},
        {"gray with gamma, 16 levels", 1, {0, 0, 200, 320}, 50.0, true, 16, 0, 1, 128, 16, 1},
        {"gray, 256 levels, dithered", 1, {30, 40, 100, 100}, 100.0, false, 256, 1, 1, 128, 256, 1},
        {"black and white, negative", 3, {8, 8, 150, 200}, 200.0, false, 2, 0, 0, 90, 2, 1},
        {"black and white, positive", 3, {1, 1, 33, 17}, 100.0, true, 2, 0, 1, 200, 2, 1},
    };
    std::vector<std::vector<uint8_t>> fast_prescan, fast_raw;
    for (const Setting& s : settings) {
        SCOPED_TRACE(std::string("fast: ") + s.what);
        std::vector<uint8_t> raw;
        fast_prescan.push_back(PrescanAndScan(s, &raw));
        fast_raw.push_back(raw);
        ASSERT_FALSE(raw.empty());
    }
    EXPECT_TRUE(Boxes().empty());

    ASSERT_NO_FATAL_FAILURE(UseStandard());
    for (size_t i = 0; i < std::size(settings); ++i) {
        SCOPED_TRACE(std::string("standard: ") + settings[i].what);
        std::vector<uint8_t> raw;
        const std::vector<uint8_t> prescan = PrescanAndScan(settings[i], &raw);
        EXPECT_EQ(prescan.size(), 200u * 320u);
        EXPECT_TRUE(prescan == fast_prescan[i]) << FirstDifference(prescan, fast_prescan[i]);
        const std::vector<uint8_t>& fast = fast_raw[i];
        const bool colour = settings[i].mode == 0 || settings[i].mode == 2;
        const std::vector<uint8_t> a = WithoutOwnFields(raw, colour);
        const std::vector<uint8_t> b = WithoutOwnFields(fast, colour);
        EXPECT_TRUE(a == b) << FirstDifference(a, b);
        if (colour && fast.size() >= kMapEnd) {
            EXPECT_EQ(std::vector<uint8_t>(fast.begin() + kMapAt, fast.begin() + kMapEnd),
                      std::vector<uint8_t>(kMapEnd - kMapAt, 0));
        }
        EXPECT_EQ(Word(raw, kLevelsAt), settings[i].levels);
        EXPECT_EQ(Word(fast, kLevelsAt), settings[i].serscan_levels);
        EXPECT_EQ(Word(raw, kClassAt), settings[i].mode == 0 ? 0 : 1);
        EXPECT_EQ(Word(fast, kClassAt), settings[i].serscan_class);
        EXPECT_EQ(Word(raw, kEntryBitsAt), 24);
        EXPECT_EQ(Word(fast, kEntryBitsAt), 0);
    }
}

} // namespace
