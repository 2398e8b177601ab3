// The standard driver against jx100-emu: prescans and scans of a picture
// of the test's own in every mode and resolution, each file compared byte
// for byte with what the picture, the emulator's documented sampling and
// the driver's gamma curve and level maps give; the commands as the
// emulator logged them; and the faults the emulator can inject, each
// ending with its message and nothing left behind.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "emulator.h"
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

uint8_t Gamma(uint8_t v) {
    return static_cast<uint8_t>(std::floor(255.0 * std::pow(v / 255.0, 0.45)));
}

// The document: a picture of odd size, so that stretching it onto the bed
// repeats some rows and columns, with every channel varying in both
// directions.
struct Picture {
    static constexpr int W = 333;
    static constexpr int H = 517;
    static uint8_t r(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 3); }
    static uint8_t g(int x, int y) { return static_cast<uint8_t>((x * 5) ^ (y * 11)); }
    static uint8_t b(int x, int y) { return static_cast<uint8_t>((x + 2 * y) * 13 + 40); }

    static void Write(const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << W << " " << H << "\n255\n";
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const char px[3] = {static_cast<char>(r(x, y)), static_cast<char>(g(x, y)),
                                    static_cast<char>(b(x, y))};
                out.write(px, 3);
            }
    }
};

// One scan sample as the emulator documents it: scan sample (x, y) of a
// frame at (l, t) in 1/25 inch is bed sample (8l + xs, 8t + ys), s = 200 /
// dpi; bed sample (X, Y) is picture pixel (X W / 800, Y H / 1280).
struct Sampler {
    int left, top, dpi; // frame in 1/25 inch
    int px(int x) const { return (8 * left + x * (200 / dpi)) * Picture::W / 800; }
    int py(int y) const { return (8 * top + y * (200 / dpi)) * Picture::H / 1280; }
    uint8_t red(int x, int y) const { return Picture::r(px(x), py(y)); }
    uint8_t green(int x, int y) const { return Picture::g(px(x), py(y)); }
    uint8_t blue(int x, int y) const { return Picture::b(px(x), py(y)); }
    uint8_t gray(int x, int y) const {
        return static_cast<uint8_t>((299 * red(x, y) + 587 * green(x, y) + 114 * blue(x, y) + 500) /
                                    1000);
    }
};

class ScanrEmu : public ScanrHost {
  protected:
    explicit ScanrEmu(int time_scale = 1) : ScanrHost(time_scale) {}

    void SetUp() override {
        ScanrHost::SetUp();
        if (HasFatalFailure())
            return;
        document_ = path("document.ppm");
        Picture::Write(document_);
    }

    // The emulator with the test's document and the given options.
    std::unique_ptr<Jx100Emu> Start(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--document", document_});
        auto emu = std::make_unique<Jx100Emu>(options);
        EXPECT_TRUE(emu->ok()) << emu->error();
        UsePort(emu->pty());
        return emu;
    }

    // The commands the emulator logged, once there are at least count
    // (the last CAN of a black-and-white scan is not waited for by the
    // driver), or after a minute.
    static std::vector<std::string> Commands(const Jx100Emu& emu, size_t count) {
        for (int i = 0; i < 6000 && emu.commands().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return emu.commands();
    }

    void SetState(int16_t levels, int16_t dither, int16_t threshold, int16_t positive) {
        ScanStateRec s = GetState();
        s.levels = levels;
        s.dither = dither;
        s.threshold = threshold;
        s.positive = positive;
        AppTest::SetState(s);
    }

    std::string document_;
};

// Expected pixel data of a raw scan of P x L samples.
Bytes ExpectedPixels(int mode, const Sampler& s, int p, int l, bool gamma, const Bytes& map,
                     int threshold, bool positive) {
    Bytes out;
    auto g = [&](uint8_t v) { return gamma ? Gamma(v) : v; };
    for (int y = 0; y < l; ++y) {
        switch (mode) {
        case 0:
        case 2:
            for (int x = 0; x < p; ++x)
                out.push_back(g(s.red(x, y)));
            for (int x = 0; x < p; ++x)
                out.push_back(g(s.green(x, y)));
            for (int x = 0; x < p; ++x)
                out.push_back(g(s.blue(x, y)));
            break;
        case 3:
            for (int x = 0; x < p; ++x)
                out.push_back((s.gray(x, y) >= threshold) == positive ? 1 : 0);
            break;
        default:
            for (int x = 0; x < p; ++x)
                out.push_back(map[g(s.gray(x, y))]);
            break;
        }
    }
    return out;
}

struct MatrixCase {
    int16_t mode;
    int dpi;
    bool gamma;
};

std::string MatrixName(const ::testing::TestParamInfo<MatrixCase>& info) {
    static const char* const modes[] = {"Color", "Gray", "OptGray", "BW"};
    return std::string(modes[info.param.mode]) + std::to_string(info.param.dpi) +
           (info.param.gamma ? "GammaOn" : "GammaOff");
}

class ScanrEmuMatrix : public ScanrEmu, public ::testing::WithParamInterface<MatrixCase> {};

// Area: left 7, top 10, width 40, height 12 (1/50 inch), which the driver
// halves into the frame 3, 20, 5, 6 (1/25 inch).
TEST_P(ScanrEmuMatrix, ScanMatchesTheDocument) {
    const MatrixCase& c = GetParam();
    auto emu = Start();
    // Levels as the mode dialogs would leave them; black and white at a
    // threshold of 100.
    const int16_t levels = c.mode == 1 ? 16 : c.mode == 2 ? 64 : c.mode == 3 ? 2 : 256;
    SetState(levels, 0, 100, 1);
    const unsigned blocks = PixTest_GlobalBlockCount();

    const int16_t result = Scan(c.mode, {7, 10, 40, 12}, c.dpi, c.gamma);
    EXPECT_GT(result, 0);
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    ExpectCleanEnd(blocks);

    const Sampler s{3, 5, c.dpi};
    const int p = 20 * c.dpi / 25;
    const int l = 6 * c.dpi / 25;
    const int map_levels = c.mode == 3 ? 1 : levels;
    const Bytes map = pxf_layout::LevelMap(map_levels);
    const Bytes want = Concat(RawHeader(c.mode, p, l, levels, map_levels),
                              ExpectedPixels(c.mode, s, p, l, c.gamma, map, 100, true));
    const Bytes got = ReadFile(path("image.pxf"));
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "the file differs from the document";

    const ScanStateRec st = GetState();
    EXPECT_EQ(+st.width, p);
    EXPECT_EQ(+st.height, l);
    EXPECT_EQ(+st.x_resolution, static_cast<float>(c.dpi));

    const char* mode_cmd = c.mode == 3 ? "C4" : c.mode == 1 ? "C3" : "C1";
    const char* dpi_cmd = c.dpi == 200 ? "D1" : c.dpi == 100 ? "D3" : "D5";
    std::vector<std::string> want_cmds = {"M", "A03,20,5,6;", mode_cmd, dpi_cmd};
    if (c.mode == 3) {
        want_cmds.insert(want_cmds.end(), {"B0;128/128/128/100;", "B1", "s5", "<CAN>", "<CAN>"});
    } else {
        want_cmds.insert(want_cmds.end(), {c.mode == 1 ? "s5" : "s0", "<CAN>"});
    }
    EXPECT_EQ(Commands(*emu, want_cmds.size()), want_cmds);
    EXPECT_EQ(emu->lines_starting("PROTO "), std::vector<std::string>{});
}

std::vector<MatrixCase> AllScans() {
    std::vector<MatrixCase> cases;
    for (int16_t mode = 0; mode <= 3; ++mode)
        for (int dpi : {50, 100, 200})
            for (bool gamma : {false, true})
                cases.push_back({mode, dpi, gamma});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, ScanrEmuMatrix, ::testing::ValuesIn(AllScans()), MatrixName);

// The prescan: the whole bed at 50 dpi, one level 0..63 a pixel from the
// start of the application's file, nothing else in it.
TEST_F(ScanrEmu, PrescanWritesLevelsOfTheWholeBed) {
    for (bool gamma : {true, false}) {
        SCOPED_TRACE(gamma ? "gamma on" : "gamma off");
        auto emu = Start();
        const unsigned blocks = PixTest_GlobalBlockCount();
        const HFILE fh = _lcreat("prescan.tmp", 0);
        ASSERT_NE(fh, HFILE_ERROR);
        // The application asks at 200 dpi first; the prescan overrides it.
        ASSERT_EQ(Init(0, 0, 0, 200, 320, 0, 4, 0, gamma ? 1 : 0, 50.0, 50.0, 0, 0), 0);
        EXPECT_EQ(PreScan(static_cast<int16_t>(fh), nullptr, 0, 0), 0);
        EXPECT_NE(_lclose(fh), HFILE_ERROR) << "the file stays open for the application";
        EXPECT_TRUE(Boxes().empty());
        ExpectCleanEnd(blocks);

        const Sampler s{0, 0, 50};
        const Bytes map = pxf_layout::LevelMap(64);
        Bytes want;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 200; ++x)
                want.push_back(map[gamma ? Gamma(s.gray(x, y)) : s.gray(x, y)]);
        const Bytes got = ReadFile(path("prescan.tmp"));
        ASSERT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);
        const ScanStateRec st = GetState();
        EXPECT_EQ(+st.width, 200);
        EXPECT_EQ(+st.height, 320);
        EXPECT_EQ(Commands(*emu, 6),
                  (std::vector<std::string>{"M", "A00,100,0,160;", "C3", "D5", "s5", "<CAN>"}));
        EXPECT_EQ(emu->lines_starting("PROTO "), std::vector<std::string>{});
    }
}

// The application's order: a prescan, then a scan at another resolution,
// with the scanner left powered between them.
TEST_F(ScanrEmu, PrescanThenScan) {
    auto emu = Start();
    SetState(256, 0, 128, 1);
    ASSERT_EQ(Prescan({0, 0, 200, 320}), 0);
    ASSERT_GT(Scan(0, {100, 200, 20, 8}, 200, true), 0);
    EXPECT_TRUE(Boxes().empty());
    const Sampler s{50, 100, 200};
    const Bytes want =
        Concat(RawHeader(0, 80, 32, 256, 256), ExpectedPixels(0, s, 80, 32, true, {}, 0, true));
    EXPECT_TRUE(ReadFile(path("image.pxf")) == want);
    const ScanStateRec st = GetState();
    EXPECT_EQ(+st.x_resolution, 200.0f);
    EXPECT_EQ(+st.width, 80);
    EXPECT_EQ(Commands(*emu, 12),
              (std::vector<std::string>{"M", "A00,100,0,160;", "C3", "D5", "s5", "<CAN>", "M",
                                        "A050,10,100,4;", "C1", "D1", "s0", "<CAN>"}));
    EXPECT_EQ(emu->lines_starting("PROTO "), std::vector<std::string>{});
}

// Black and white, negative, threshold 200: "B0;128/128/128/200;" then
// "B2", and the bits flipped.
TEST_F(ScanrEmu, NegativeBlackAndWhite) {
    auto emu = Start();
    SetState(2, 0, 200, 0);
    ASSERT_GT(Scan(3, {0, 0, 200, 2}, 100, false), 0);
    const Sampler s{0, 0, 100};
    const Bytes want =
        Concat(RawHeader(3, 400, 4, 2, 1), ExpectedPixels(3, s, 400, 4, false, {}, 200, false));
    EXPECT_TRUE(ReadFile(path("image.pxf")) == want);
    EXPECT_EQ(Commands(*emu, 9),
              (std::vector<std::string>{"M", "A00,100,0,1;", "C4", "D3", "B0;128/128/128/200;",
                                        "B2", "s5", "<CAN>", "<CAN>"}));
}

// A frame is the area halved: left 3, width 201, top 0, height 1 is sent
// as "A01,100,0,0;". The scanner cuts it to the bed and, without a line
// to scan, reports a height of 0, which the driver refuses.
TEST_F(ScanrEmu, FrameIsTheAreaHalved) {
    auto emu = Start();
    const unsigned blocks = PixTest_GlobalBlockCount();
    EXPECT_LT(Scan(0, {3, 0, 201, 1}, 50, false), 0);
    EXPECT_EQ(Commands(*emu, 5), (std::vector<std::string>{"M", "A01,100,0,0;", "C1", "D5", "s0"}));
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{
                  Drv("Scanner reported a bad scan size: width 198, height 0 (width 1 to 2730)")});
    ExpectCleanEnd(blocks);
}

// Faults, each ending with its message, no port open, the input given
// back and no block left. The tick count runs 40 times faster: the 9 s
// wait for an ACK takes under a quarter of a second, the 98 s wait for a
// reply about 2.5 s.
class ScanrEmuFault : public ScanrEmu {
  protected:
    ScanrEmuFault() : ScanrEmu(40) {}

    // A scan of the given mode (area 0, 0, 4, 4: frame "A00,2,0,2;" of 2
    // lines a plane at 50 dpi) with the emulator's options; returns the
    // result.
    int16_t FaultyScan(int16_t mode, const std::vector<std::string>& options,
                       std::unique_ptr<Jx100Emu>* emu_out = nullptr) {
        auto emu = Start(options);
        SetState(mode == 3 ? 2 : 256, 0, 128, 1);
        PixTest_ClearTranscript();
        const unsigned blocks = PixTest_GlobalBlockCount();
        const int16_t result = Scan(mode, {0, 0, 4, 4}, 50, false);
        ExpectCleanEnd(blocks);
        if (emu_out != nullptr)
            *emu_out = std::move(emu);
        return result;
    }
};

// Bytes of the set-up as the emulator counts them: "M" is byte 1, the
// frame "A00,2,0,2;" bytes 2..11, the mode 12..13, the resolution 14..15;
// then black and white's threshold 16..34 and polarity 35..36, and the
// start command; then one ACK per line.
TEST_F(ScanrEmuFault, AnswerOtherThanAckFailsTheCommand) {
    struct Case {
        int16_t mode;
        int byte;
        const char* message;
    };
    const Case cases[] = {
        {0, 1, "Failed Identify Command [M]"},     {0, 2, "Failed Scan Frame Command [A]"},
        {0, 11, "Failed Scan Frame Command [A]"},  {0, 12, "Failed Scan Mode Command [C]"},
        {0, 15, "Failed DPI Set Command [D]"},     {3, 20, "Failed Thresh hold Command [B]"},
        {3, 36, "Failed Thresh hold Command [B]"}, {0, 16, "Failed StartScan Command [S]"},
        {3, 38, "Failed StartScan Command [S]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("nak@" + std::to_string(c.byte));
        std::unique_ptr<Jx100Emu> emu;
        EXPECT_LT(FaultyScan(c.mode, {"--fault", "nak@" + std::to_string(c.byte)}, &emu), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Drv(c.message)});
        // Nothing of the command is sent after the refused byte.
        const std::vector<std::string> host = emu->lines_starting("H> ");
        ASSERT_FALSE(host.empty());
        EXPECT_TRUE(emu->wait_for("S< NAK"));
        const std::vector<std::string> all = emu->transcript_lines();
        const auto nak = std::find(all.begin(), all.end(), "S< NAK");
        ASSERT_NE(nak, all.end());
        for (auto it = nak + 1; it != all.end(); ++it)
            EXPECT_NE(it->rfind("H> ", 0), 0u) << "sent after the NAK: " << *it;
    }
}

// A scanner that stops answering: during the set-up each command waits 9 s
// for its ACK, from the start command on 98 s for each reply. A black and
// white line lost is not told by the driver.
TEST_F(ScanrEmuFault, SilentScanner) {
    struct Case {
        int16_t mode;
        int byte;
        std::vector<std::string> boxes;
    };
    // The scan has 4 lines a plane. Colour lines are requested from byte
    // 18 on: line 1 of green, of red (byte 22) and of blue (byte 26); gray
    // lines from byte 18, black and white ones from byte 39.
    const Case cases[] = {
        {0, 1, {Drv("Failed Identify Command [M]")}},
        {0, 5, {Drv("Failed Scan Frame Command [A]")}},
        {0, 17, {Drv("Failed StartScan Command [S]")}},
        {0, 18, {Drv("Failed scanner_read green")}},
        {0, 22, {Drv("Failed scanner_read red")}},
        {0, 26, {Drv("Failed scanner_rd blue")}},
        {1, 19, {DrvR("Scanner Read Failed")}},
        {3, 39, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("silent@" + std::to_string(c.byte));
        EXPECT_LT(FaultyScan(c.mode, {"--fault", "silent@" + std::to_string(c.byte)}), 0);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

// Identification replies that are not this scanner's.
TEST_F(ScanrEmuFault, IdentificationOfAnotherScanner) {
    struct Case {
        const char* ident;
        const char* message;
    };
    const Case cases[] = {
        {"S jx-100 V1.0A", " Wrong Version ROMS Not A or greater version "},
        {"OK\\x0d\\x0aATZ OK\\x0d\\x0a", " Not Version 1.0 ROMS "},
        {"S jx-200 V1.0B", " Not Version 1.0 ROMS "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        std::unique_ptr<Jx100Emu> emu;
        EXPECT_LT(FaultyScan(0, {"--ident", c.ident}, &emu), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Drv(c.message)});
        EXPECT_EQ(emu->commands(), std::vector<std::string>{"M"});
    }
}

// A line one byte short: the driver waits for the rest until the reply
// time-out and names the plane (colour), says the read failed (gray) or
// says nothing (black and white).
TEST_F(ScanrEmuFault, ShortLine) {
    struct Case {
        int16_t mode;
        int line;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {0, 2, {Drv("Failed scanner_read green")}}, {0, 6, {Drv("Failed scanner_read red")}},
        {0, 12, {Drv("Failed scanner_rd blue")}},   {2, 1, {Drv("Failed scanner_read green")}},
        {1, 2, {DrvR("Scanner Read Failed")}},      {3, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("short-line@" + std::to_string(c.line));
        EXPECT_LT(FaultyScan(c.mode, {"--fault", "short-line@" + std::to_string(c.line)}), 0);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_TRUE(std::filesystem::exists(path("image.pxf"))) << "what was written stays";
    }
}

// The port is hung up: in the set-up the command fails, during the lines
// the read does.
TEST_F(ScanrEmuFault, PortClosesMidScan) {
    struct Case {
        int16_t mode;
        int byte;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {0, 3, {Drv("Failed Scan Frame Command [A]")}},
        {0, 19, {Drv("Failed scanner_read green")}},
        {0, 23, {Drv("Failed scanner_read red")}},
        {1, 19, {DrvR("Scanner Read Failed")}},
        {3, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("close@" + std::to_string(c.byte));
        std::unique_ptr<Jx100Emu> emu;
        EXPECT_LT(FaultyScan(c.mode, {"--fault", "close@" + std::to_string(c.byte)}, &emu), 0);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_TRUE(emu->wait_exit(30000));
    }
}

// Ports that cannot be used: a device that does not exist, one that is
// not a serial line (no message of the driver's: a hardware fault), and a
// port that is already open.
TEST_F(ScanrEmuFault, PortThatCannotBeOpened) {
    struct Case {
        std::string device;
        bool open_first;
        std::vector<std::string> boxes;
    };
    FakeJx100 peer({});
    const Case cases[] = {
        {path("no-such-port"), false, {Drv(" Serial device NOT Open")}},
        {"/dev/null", false, {}},
        {peer.device(), true, {Drv("Close/OpenComm FAILED")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        UsePort(c.device);
        int held = -1;
        if (c.open_first) {
            held = OpenComm("COM1", 64, 64);
            ASSERT_EQ(held, 0);
        }
        const unsigned blocks = PixTest_GlobalBlockCount();
        PixTest_ClearTranscript();
        EnableHardwareInput(FALSE);
        EXPECT_LT(Scan(0, {0, 0, 4, 4}, 50, false), 0);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_TRUE(IsHardwareInputEnabled());

        // The prescan reports the same and nothing more.
        PixTest_ClearTranscript();
        EXPECT_LT(Prescan({0, 0, 200, 320}), 0);
        EXPECT_EQ(Boxes(), c.boxes);
        if (held >= 0) {
            EXPECT_EQ(CloseComm(held), 0) << "the driver closed a port it had not opened";
        }
        ExpectCleanEnd(blocks);
    }
}

// A scanner that never sends its size gives up after the reply time-out.
TEST_F(ScanrEmuFault, MissingSizeReply) {
    FakeJx100::Script script;
    script.send_size = false;
    FakeJx100 peer(script);
    UsePort(peer.device());
    const unsigned blocks = PixTest_GlobalBlockCount();
    EXPECT_LT(Scan(1, {0, 0, 4, 4}, 50, false), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Drv("Failed to Get Scan Size")});
    ExpectCleanEnd(blocks);
    PixTest_ClearTranscript();
    EXPECT_LT(Prescan({0, 0, 200, 320}), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Drv("Failed to Get Scan Size")});
    ExpectCleanEnd(blocks);
}

} // namespace
