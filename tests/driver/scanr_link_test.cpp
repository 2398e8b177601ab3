// The standard driver against a small scanner of the test's own on a
// pseudo-terminal: the commands it sends, the line settings, the
// identification check, the size reply it accepts and the line layouts of
// the files it writes from chosen line bytes.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <termios.h>
#include <vector>

#include <gtest/gtest.h>

#include "fake_jx100.h"
#include "scanr_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// floor(255 x (i / 255)^0.45), the scanner's gamma curve.
uint8_t Gamma(uint8_t v) {
    return static_cast<uint8_t>(std::floor(255.0 * std::pow(v / 255.0, 0.45)));
}

class ScanrLink : public ScanrHost {
  protected:
    // Replies stay quick; a peer that stops answering is given up on in
    // well under a second of real time.
    explicit ScanrLink(bool open = true) : ScanrHost(100, open) {}

    // The fake scanner for a scan of w x h with the given planes; line
    // bytes from fn, or zeros.
    std::unique_ptr<FakeJx100> Peer(uint16_t w, uint16_t h, int planes, size_t data_bytes,
                                    FakeJx100::LineFn fn = nullptr, int port = 1) {
        FakeJx100::Script script;
        script.width = w;
        script.height = h;
        script.planes = planes;
        script.data_bytes = data_bytes;
        script.line = std::move(fn);
        auto peer = std::make_unique<FakeJx100>(script);
        EXPECT_TRUE(peer->ok());
        UsePort(peer->device(), port);
        return peer;
    }

    void SetLevels(int16_t levels, int16_t threshold = 128, int16_t positive = 1) {
        ScanStateRec s = GetState();
        s.levels = levels;
        s.threshold = threshold;
        s.positive = positive;
        SetState(s);
    }
};

class ScanrLinkUnopened : public ScanrLink {
  protected:
    ScanrLinkUnopened() : ScanrLink(false) {}
};

// The exact command texts, in order, for each mode and resolution.
TEST_F(ScanrLink, SendsTheCommandsOfTheScan) {
    struct Case {
        const char* name;
        int16_t mode; // -1: prescan
        Area area;
        double xdpi, ydpi;
        int16_t threshold, positive;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"colour", 0, {3, 0, 201, 1}, 50, 50, 128, 1, {"M", "A01,100,0,0;", "C1", "D5", "s0"}},
        {"gray",
         1,
         {20, 40, 200, 300},
         100,
         100,
         128,
         1,
         {"M", "A010,100,20,150;", "C3", "D3", "s5"}},
        {"optimised gray",
         2,
         {0, 0, 200, 320},
         200,
         200,
         128,
         1,
         {"M", "A00,100,0,160;", "C1", "D1", "s0"}},
        {"black and white",
         3,
         {0, 0, 2, 2},
         200,
         200,
         200,
         0,
         {"M", "A00,1,0,1;", "C4", "D1", "B0;128/128/128/200;", "B2", "s5"}},
        {"positive",
         3,
         {0, 0, 2, 2},
         50,
         50,
         7,
         1,
         {"M", "A00,1,0,1;", "C4", "D5", "B0;128/128/128/7;", "B1", "s5"}},
        {"unequal resolutions",
         1,
         {0, 0, 2, 2},
         200,
         100,
         128,
         1,
         {"M", "A00,1,0,1;", "C3", "D5", "s5"}},
        {"prescan",
         -1,
         {0, 0, 200, 320},
         50,
         50,
         128,
         1,
         {"M", "A00,100,0,160;", "C3", "D5", "s5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool planes = c.mode == 0 || c.mode == 2;
        auto peer = Peer(2, 1, planes ? 3 : 1, c.mode == 3 ? 1 : 2);
        SetLevels(256, c.threshold, c.positive);
        int16_t result = 0;
        if (c.mode < 0) {
            result = Prescan(c.area);
        } else {
            ScanStateRec s = GetState();
            s.scan_mode = c.mode;
            SetState(s);
            ASSERT_EQ(Init(0, c.area.left, c.area.top, c.area.width, c.area.height, 0,
                           c.mode == 2 ? 0 : c.mode, 0, 0, c.xdpi, c.ydpi, 0, 0),
                      0);
            result = ScanToFile("image.pxf");
        }
        EXPECT_GE(result, 0);
        EXPECT_EQ(peer->commands(), c.commands);
        EXPECT_EQ(peer->lines_sent(), planes ? 3 : 1);
        EXPECT_FALSE(peer->input_enabled_in_command()) << "input enabled while bytes moved";
        EXPECT_TRUE(IsHardwareInputEnabled());
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    }
}

// 9600 baud, 8 data bits, no parity, 2 stop bits, XON/XOFF off; the port
// comes from WIN.INI ("sport" 1 is COM2); "sbaud" does not change the
// speed of this build.
TEST_F(ScanrLinkUnopened, LineSettingsAndPortFromWinIni) {
    WriteBytes(path("WIN.INI"), {'[', 's', 'c', 'a',  'n', 'r', ']', '\n', 's', 'p', 'o', 'r',
                                 't', '=', '1', '\n', 's', 'b', 'a', 'u',  'd', '=', '1', '\n'});
    ASSERT_GT(Open(0, hScanState, lib_, hInst), 0);
    UsePort(path("no-such-device"), 1);
    auto peer = Peer(2, 1, 1, 2, nullptr, 2);
    EXPECT_GT(Scan(1, {0, 0, 2, 2}, 50, false), 0);
    EXPECT_TRUE(Boxes().empty());
    const termios t = peer->line_settings();
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
}

// The identification: "S jx-100 V1.0" and a ROM letter after "A".
TEST_F(ScanrLink, ChecksTheIdentification) {
    struct Case {
        std::string ident;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {std::string("S jx-100 V1.0B") + '\0' + '\0', nullptr},
        {"S jx-100 V1.0Z..", nullptr},
        {"S jx-100 V1.0A\r\n", " Wrong Version ROMS Not A or greater version "},
        {"S jx-100 V1.0@\r\n", " Wrong Version ROMS Not A or greater version "},
        {"S JX-100 V1.0B\r\n", " Not Version 1.0 ROMS "},
        {"S jx-100 V2.0B\r\n", " Not Version 1.0 ROMS "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        FakeJx100::Script script;
        script.ident = c.ident;
        script.width = 2;
        script.height = 1;
        script.data_bytes = 2;
        FakeJx100 peer(script);
        UsePort(peer.device());
        PixTest_ClearTranscript();
        const unsigned blocks = PixTest_GlobalBlockCount();
        const int16_t result = Scan(1, {0, 0, 2, 2}, 50, false);
        if (c.message == nullptr) {
            EXPECT_GT(result, 0);
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_LT(result, 0);
            EXPECT_EQ(Boxes(), std::vector<std::string>{Drv(c.message)});
            EXPECT_EQ(peer.commands(), std::vector<std::string>{"M"});
        }
        ExpectCleanEnd(blocks);
    }
}

// A size reply is taken only when the line buffers can hold its lines; a
// refused one stops the scan with a message that quotes it.
TEST_F(ScanrLink, RefusesSizesTheBuffersCannotTake) {
    struct Case {
        int16_t mode; // -1: prescan
        uint16_t w, h;
        uint16_t max; // 0: accepted
    };
    const Case cases[] = {
        {0, 0, 5, 2730},    {0, 2731, 1, 2730}, {0, 2730, 1, 0},    {0, 4, 0, 2730},
        {2, 2731, 1, 2730}, {1, 8188, 1, 8187}, {1, 0, 1, 8187},    {1, 5, 0, 8187},
        {1, 3295, 1, 0},    {3, 8193, 1, 8192}, {3, 0, 3, 8192},    {3, 8192, 1, 0},
        {3, 9, 0, 8192},    {-1, 0, 320, 8187}, {-1, 200, 0, 8187},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        const bool planes = c.mode == 0 || c.mode == 2;
        const size_t data = c.mode == 3 ? (c.w + 7u) / 8u : c.w;
        auto peer = Peer(c.w, c.h, planes ? 3 : 1, data);
        PixTest_ClearTranscript();
        const unsigned blocks = PixTest_GlobalBlockCount();
        const int16_t result =
            c.mode < 0 ? Prescan({0, 0, 200, 320}) : Scan(c.mode, {0, 0, 2, 2}, 50, false);
        if (c.max == 0) {
            EXPECT_GT(result, 0);
            EXPECT_TRUE(Boxes().empty());
            const size_t per_line = planes ? 3u * c.w : c.w;
            EXPECT_EQ(ReadFile(path("image.pxf")).size(), 960 + per_line * c.h);
        } else {
            EXPECT_LT(result, 0);
            EXPECT_EQ(Boxes(), std::vector<std::string>{
                                   Drv("Scanner reported a bad scan size: width " +
                                       std::to_string(c.w) + ", height " + std::to_string(c.h) +
                                       " (width 1 to " + std::to_string(c.max) + ")")});
            EXPECT_EQ(peer->lines_sent(), 0);
        }
        ExpectCleanEnd(blocks);
    }
}

// Colour lines of 1 to 3 pixels: the green reply is read in front of the
// line buffer's middle third, which for these widths lies before the
// buffer itself. Every line record is red, green, blue; with gamma on a
// sample 1 is stored as 21.
TEST_F(ScanrLink, NarrowColourLines) {
    // Plane 0 green, 1 red, 2 blue.
    auto sample = [](int plane, int x, int y) {
        return static_cast<uint8_t>(1 + plane * 60 + x * 7 + y * 100);
    };
    for (uint16_t w : {1, 2, 3}) {
        for (bool gamma : {false, true}) {
            SCOPED_TRACE("width " + std::to_string(w) + (gamma ? " gamma" : ""));
            const uint16_t h = 2;
            auto peer = Peer(w, h, 3, w, [&](int plane, int y) {
                Bytes line;
                for (int x = 0; x < w; ++x)
                    line.push_back(sample(plane, x, y));
                return line;
            });
            PixTest_ClearTranscript();
            ASSERT_GT(Scan(0, {0, 0, 2, 2}, 50, gamma), 0);
            EXPECT_TRUE(Boxes().empty());
            Bytes pixels;
            for (int y = 0; y < h; ++y)
                for (int plane : {1, 0, 2})
                    for (int x = 0; x < w; ++x) {
                        const uint8_t v = sample(plane, x, y);
                        pixels.push_back(gamma ? Gamma(v) : v);
                    }
            EXPECT_EQ(ReadFile(path("image.pxf")), Concat(RawHeader(0, w, h, 256, 256), pixels));
        }
    }
    EXPECT_EQ(Gamma(1), 21);
}

// A black-and-white line of 10 pixels comes as 2 packed bytes, the first
// pixel in the top bit: 0xC0 0x40 is 1 1 0 0 0 0 0 0 0 1. The transfer
// ends with CAN in place of the last ACK and one more CAN.
TEST_F(ScanrLink, BlackAndWhiteLinesAreUnpacked) {
    auto peer = Peer(10, 2, 1, 2, [](int, int y) {
        return y == 0 ? Bytes{0xC0, 0x40} : Bytes{0xFF, 0xBF};
    });
    SetLevels(2, 200, 0);
    ASSERT_GT(Scan(3, {0, 0, 4, 2}, 100, false), 0);
    EXPECT_TRUE(Boxes().empty());
    const Bytes pixels = {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(ReadFile(path("image.pxf")), Concat(RawHeader(3, 10, 2, 2, 1), pixels));
    const ScanStateRec s = GetState();
    EXPECT_EQ(+s.width, 10);
    EXPECT_EQ(+s.height, 2);
}

// Gray samples go through the gamma curve (when on) and the level map of
// the scan's level count; a gray scan that is dithered afterwards keeps
// its samples as intensities.
TEST_F(ScanrLink, GraySamplesThroughTheLevelMap) {
    struct Case {
        int16_t levels;
        int16_t dither;
        bool gamma;
        int map_levels;
    };
    const Case cases[] = {
        {256, 0, false, 256}, {16, 0, false, 16}, {16, 0, true, 16},
        {64, 1, false, 256},  {2, 1, true, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, dither " + std::to_string(c.dither) +
                     (c.gamma ? ", gamma" : ""));
        const uint16_t w = 256;
        auto peer = Peer(w, 1, 1, w, [](int, int) {
            Bytes line;
            for (int x = 0; x < 256; ++x)
                line.push_back(static_cast<uint8_t>(x));
            return line;
        });
        ScanStateRec s = GetState();
        s.levels = c.levels;
        s.dither = c.dither;
        SetState(s);
        ASSERT_GT(Scan(1, {0, 0, 2, 2}, 50, c.gamma), 0);
        const Bytes map = pxf_layout::LevelMap(c.map_levels);
        Bytes pixels;
        for (int x = 0; x < 256; ++x)
            pixels.push_back(map[c.gamma ? Gamma(static_cast<uint8_t>(x)) : x]);
        EXPECT_EQ(
            ReadFile(path("image.pxf")),
            Concat(RawHeader(1, w, 1, static_cast<unsigned>(c.levels), c.map_levels), pixels));
    }
}

// A raw scan file that cannot be made: the creation says so, then the
// scan; the scanner is not even asked.
TEST_F(ScanrLink, FileThatCannotBeCreated) {
    auto peer = Peer(2, 1, 3, 2);
    const unsigned blocks = PixTest_GlobalBlockCount();
    ASSERT_EQ(InitFor(0, {0, 0, 2, 2}, 50, false), 0);
    EXPECT_LT(ScanToFile("no-such-dir/image.pxf"), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Drv("Failed OpenFile image.pxf"),
                                                 Drv("Failed CreateFile")}));
    EXPECT_TRUE(peer->commands().empty());
    ExpectCleanEnd(blocks);
}

// A disk that takes no more of the file: the line that cannot be written
// ends the scan, with its message for colour (naming the plane) and gray,
// silently for black and white.
TEST_F(ScanrLink, LineThatCannotBeWritten) {
    struct Case {
        int16_t mode;
        uint16_t w;
        size_t data_bytes;
        rlim_t limit; // file size limit: the header and one line record
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {0, 2, 2, 960 + 6, {Drv("Failed scanner_wr green")}},
        {1, 4, 4, 960 + 4, {DrvR("Scanner Write Failed")}},
        {3, 10, 2, 960 + 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        auto peer = Peer(c.w, 2, c.mode == 0 ? 3 : 1, c.data_bytes);
        ASSERT_EQ(InitFor(c.mode, {0, 0, 2, 2}, 50, false), 0);
        ScanStateRec s = GetState();
        s.scan_mode = c.mode;
        SetState(s);
        PixTest_ClearTranscript();
        const unsigned blocks = PixTest_GlobalBlockCount();

        // Writes past the limit fail (EFBIG) instead of raising SIGXFSZ.
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = old;
        low.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
        const int16_t result = ScanToFile("image.pxf");
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);

        EXPECT_LT(result, 0);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(ReadFile(path("image.pxf")).size(), c.limit) << "the lines before it stay";
        ExpectCleanEnd(blocks);
    }
}

// Every allocation and every lock of a scan may fail: each such scan ends
// with a message (unless the failure is one the scan can do without), no
// port open, no status window and the input enabled; and the next scan
// works and leaves no more blocks than there were. Each fault position is
// tried in turn until the scan makes fewer calls than that: the fault is
// then still armed after the scan, which a probe shows.
struct ScanFault {
    const char* what;
    void (*inject)(unsigned);
    std::vector<std::string> must_see;
};

class ScanrLinkFault : public ScanrLink, public ::testing::WithParamInterface<ScanFault> {
  protected:
    // Whether the armed fault went off in the scan: the probe makes up to
    // nth calls of the same kind and none of them fails.
    static bool FaultFired(const ScanFault& f, unsigned nth, HGLOBAL probe) {
        for (unsigned i = 0; i < nth; ++i) {
            if (f.inject == PixTest_FailGlobalAlloc) {
                const HGLOBAL h = GlobalAlloc(GHND, 1);
                if (h == 0)
                    return false;
                GlobalFree(h);
            } else {
                if (GlobalLock(probe) == nullptr)
                    return false;
                GlobalUnlock(probe);
            }
        }
        return true;
    }

    // A colour scan of 2 x 1 pixels, with the nth call of the fault's
    // kind in SDV_ScanToFile failing (0: none); the boxes it showed.
    int16_t SmallScan(std::vector<std::string>* boxes, const ScanFault& f, unsigned nth) {
        auto peer = Peer(2, 1, 3, 2);
        if (InitFor(0, {0, 0, 2, 2}, 50, false) != 0)
            return -100;
        PixTest_ClearTranscript();
        f.inject(nth);
        const int16_t result = ScanToFile("image.pxf");
        *boxes = Boxes();
        return result;
    }
};

TEST_P(ScanrLinkFault, EveryFailureIsReported) {
    const ScanFault& f = GetParam();
    const HGLOBAL probe = GlobalAlloc(GHND, 1);
    ASSERT_NE(probe, 0);
    const unsigned baseline = PixTest_GlobalBlockCount();
    std::vector<std::string> seen;
    for (unsigned nth = 1;; ++nth) {
        SCOPED_TRACE(std::string(f.what) + " " + std::to_string(nth));
        ASSERT_LT(nth, 1000u);
        std::vector<std::string> boxes;
        const int16_t result = SmallScan(&boxes, f, nth);
        const bool fired = FaultFired(f, nth, probe);
        f.inject(0);
        EXPECT_LT(GetCommError(0, nullptr), 0) << "COM1 still open";
        EXPECT_TRUE(IsHardwareInputEnabled());
        EXPECT_EQ(FindWindow(nullptr, "Scan Status"), 0);
        if (!fired) {
            EXPECT_GT(result, 0);
            EXPECT_TRUE(boxes.empty());
            break;
        }
        if (result < 0)
            EXPECT_FALSE(boxes.empty()) << "a failure without a message";
        else
            EXPECT_TRUE(boxes.empty()) << "a message after a scan that worked: " << boxes[0];
        seen.insert(seen.end(), boxes.begin(), boxes.end());

        // A lock that fails while the resource manager frees an owner's
        // blocks leaves them listed until that owner frees again: the next
        // scan does.
        EXPECT_GT(SmallScan(&boxes, f, 0), 0);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(PixTest_GlobalBlockCount(), baseline);
    }
    for (const std::string& text : f.must_see)
        EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << text;
    GlobalFree(probe);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScanrLinkFault,
    ::testing::Values(
        ScanFault{"Alloc",
                  PixTest_FailGlobalAlloc,
                  {Drv("ScanColor FAILED hBuf1 ALLOC"), Drv("ScanColor FAILED hBuf2 ALLOC")}},
        ScanFault{"Lock",
                  PixTest_FailGlobalLock,
                  {Drv("ScanColor FAILED hBuf1 LOCK"), Drv("ScanColor FAILED hBuf2 LOCK"),
                   Drv("init_scanner() Failed ScanState Lock"), Drv("Failed ScanState Lock"),
                   DrvR("stf: Failed ScanState Lock"), DrvR("ScanColor: Failed ScanState Lock")}}),
    [](const ::testing::TestParamInfo<ScanFault>& info) { return std::string(info.param.what); });

} // namespace
