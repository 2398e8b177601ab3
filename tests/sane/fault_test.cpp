// A scan that goes wrong: Ctrl+C in the middle, every fault the emulator
// can inject, and a port that another program holds. scanimage ends
// promptly with SANE's text for the status, the scanner is told, and the
// port is free for the next scan.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "fake_scanner.h"
#include "sane_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using sane_ref::Kind;

const sane_ref::Settings kSmallGray = {Kind::Gray, SmallArea(100), false, 128, false};

// Bytes the host sends before its first line request in a scan of
// kSmallGray: the set-up commands and the start command.
int SetupBytes() {
    const scan_ref::Window& w = kSmallGray.window;
    const std::string frame = "A0" + std::to_string(w.left) + "," + std::to_string(w.width) + "," +
                              std::to_string(w.top) + "," + std::to_string(w.height) + ";";
    return static_cast<int>(std::string("M").size() + std::string("L1").size() + frame.size() +
                            std::string("C3D3I157600,N,8,2s1").size());
}

// The emulator's port as the test holds it, opened while the emulator
// runs, so that whether it is free is asked of this very device. Its path
// is not enough: a pseudo-terminal that has been hung up and closed gives
// its number to the next one made, perhaps another test's with a scan
// running on it. Holding it also keeps the number from going.
class HeldPort {
  public:
    explicit HeldPort(const std::string& pty)
        : fd_(open(pty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    ~HeldPort() {
        if (fd_ >= 0)
            close(fd_);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Whether another program could take the port now.
    bool free() const {
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
            return false;
        flock(fd_, LOCK_UN);
        return true;
    }

  private:
    int fd_;
};

class SaneFault : public SaneTest {};

TEST_F(SaneFault, CtrlCEndsTheScanAndTheNextWorks) {
    // The real line rate: a whole bed in colour would take minutes.
    StartScanner({"--pace", "1"});
    const HeldPort port(emu_->pty());
    ASSERT_TRUE(port.ok());
    const sane_ref::Settings whole = {Kind::Color, FullBed(100), false, 128, false};
    Scanimage scan(ScanArgs(whole), env_);
    ASSERT_TRUE(scan.started());
    ASSERT_TRUE(emu_->wait_for("S< LINE n=3 ", 20000));
    const auto sent = Clock::now();
    scan.signal(SIGINT);
    scan.wait(5000);
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(1));
    EXPECT_TRUE(emu_->wait_for("CMD <CAN>"));
    EXPECT_TRUE(emu_->wait_for("TRANSFER 1 end CAN"));
    EXPECT_TRUE(port.free());

    const ScanimageRun next = Scan(kSmallGray);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(HoldsTheDocument(next.out, kSmallGray));
}

struct FaultCase {
    const char* name;
    std::vector<std::string> options; // of the emulator
};

std::vector<FaultCase> FaultCases() {
    const std::string first_request = std::to_string(SetupBytes() + 1);
    const std::string second_request = std::to_string(SetupBytes() + 2);
    return {
        {"NakOnIdentify", {"--fault", "nak@1"}},
        {"NakOnFrame", {"--fault", "nak@4"}},
        {"NakOnStart", {"--fault", "nak@" + std::to_string(SetupBytes() - 1)}},
        {"SilentOnIdentify", {"--fault", "silent@1"}},
        {"SilentBeforeTheFirstLine", {"--fault", "silent@" + first_request}},
        {"SilentBetweenLines", {"--fault", "silent@" + second_request}},
        {"ClosedLink", {"--fault", "close@" + second_request}},
        {"ShortLine", {"--fault", "short-line@2"}},
        {"MissingLine", {"--fault", "missing-line@3"}},
        {"ExtraBytes", {"--fault", "extra@2"}},
        {"OldRom", {"--ident", "S jx-100 V1.0A"}},
        {"NotAJx100", {"--ident", "S jx-200 V1.0B"}},
    };
}

class SaneFaults : public SaneTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaneFaults, AreAnIoErrorWithinTheTimeLimits) {
    StartScanner(GetParam().options);
    const HeldPort port(emu_->pty());
    ASSERT_TRUE(port.ok());
    // The wait limits (4 and 8 seconds) pass twenty times faster.
    env_.push_back("PIXORA_TIME_SCALE=20");
    const auto start = Clock::now();
    const ScanimageRun run = Scan(kSmallGray);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("scanimage: sane_"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Error during device I/O"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[pixora] "), std::string::npos) << run.err;
    EXPECT_TRUE(port.free());
}

INSTANTIATE_TEST_SUITE_P(, SaneFaults, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame is known before the scan; a size reply of another frame is a
// fault, not a picture of another size.
struct SizeCase {
    const char* name;
    uint16_t width, height;
};

const scan_ref::Window kSizeArea = SmallArea(100); // 36 x 20
const SizeCase kSizeCases[] = {
    {"OnePixelMore", 37, 20},
    {"OneLineFewer", 36, 19},
    {"Widest", 65535, 20},
    {"Empty", 0, 0},
};

class SaneSizeReply : public SaneTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SaneSizeReply, OfAnotherFrameIsAnIoError) {
    FakeScanner::Script script;
    script.width = GetParam().width;
    script.height = GetParam().height;
    script.data_bytes = GetParam().width;
    FakeScanner fake(script);
    ASSERT_TRUE(fake.ok());
    UsePort(fake.device());
    const ScanimageRun run = Scan({Kind::Gray, kSizeArea, false, 128, false});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("Error during device I/O"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[pixora] the scanner reports"), std::string::npos) << run.err;
    // The scanner is told to stop before any line is asked for.
    EXPECT_TRUE(fake.wait_last(0x18));
    EXPECT_EQ(fake.lines_sent(), 0);
}

INSTANTIATE_TEST_SUITE_P(, SaneSizeReply, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaneFault, AScanAfterAFailedOneWorks) {
    StartScanner({"--fault", "nak@4"});
    EXPECT_NE(Scan(kSmallGray).status, 0);
    const ScanimageRun next = Scan(kSmallGray);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(HoldsTheDocument(next.out, kSmallGray));
}

// A scan that fails ends with a CAN that is not waited for; its answer,
// perhaps after the rest of a line, may come only when the next scan has
// opened the port, which must not take it for the answer to its own
// commands.
struct LateCanCase {
    const char* name;
    size_t tail;   // bytes of a line before the answer
    int answer_ms; // how late the answer is
};

const LateCanCase kLateCanCases[] = {
    {"Answer", 0, 200},
    {"RestOfALineThenTheAnswer", 300, 200},
};

class SaneLateCan : public SaneTest, public ::testing::WithParamInterface<LateCanCase> {};

TEST_P(SaneLateCan, DoesNotMisleadTheNextScan) {
    const sane_ref::Settings settings = {Kind::Gray, kSizeArea, false, 128, false};
    FakeScanner::Script script;
    script.width = static_cast<uint16_t>(settings.window.pixels());
    script.height = static_cast<uint16_t>(settings.window.lines());
    script.data_bytes = script.width;
    script.can_tail = GetParam().tail;
    script.can_answer_ms = GetParam().answer_ms;
    FakeScanner fake(script);
    ASSERT_TRUE(fake.ok());
    UsePort(fake.device());

    // At 50 dpi the size reply is not the frame: the scan fails.
    sane_ref::Settings other = settings;
    other.window.dpi = 50;
    const ScanimageRun failed = Scan(other);
    ASSERT_NE(failed.status, 0);
    ASSERT_NE(failed.err.find("[pixora] the scanner reports"), std::string::npos) << failed.err;

    const ScanimageRun next = Scan(settings);
    ASSERT_EQ(next.status, 0) << next.err;
    sane_ref::Pnm image;
    size_t pos = 0;
    ASSERT_TRUE(sane_ref::ReadPnm(next.out, pos, image));
    ASSERT_EQ(image.data.size(), size_t{script.width} * script.height);
    for (int y = 0; y < script.height; ++y)
        for (size_t x = 0; x < script.width; ++x)
            ASSERT_EQ(image.data[y * script.width + x], FakeScanner::DataByte(y, x))
                << "line " << y << " byte " << x;
}

INSTANTIATE_TEST_SUITE_P(, SaneLateCan, ::testing::ValuesIn(kLateCanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaneFault, APortInUseIsBusy) {
    StartScanner();
    const int fd = open(emu_->pty().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const ScanimageRun busy = Scan(kSmallGray);
    EXPECT_NE(busy.status, 0);
    EXPECT_NE(busy.err.find("Device busy"), std::string::npos) << busy.err;
    // Nothing went to the scanner.
    EXPECT_EQ(emu_->commands(), std::vector<std::string>());
    close(fd);

    const ScanimageRun next = Scan(kSmallGray);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(HoldsTheDocument(next.out, kSmallGray));
}

} // namespace
