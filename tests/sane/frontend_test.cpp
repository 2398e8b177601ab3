// What scanimage shows of the backend: the device list, the options, its
// own thorough test (-T), batches and progress.
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "sane_fixture.h"

namespace {

using sane_ref::Kind;

class SaneFrontend : public SaneTest {};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Only the ports that answer as the scanner are listed; a port that does
// not answer holds the list up for a second at most.
TEST_F(SaneFrontend, ListsThePortsThatAnswerAsTheScanner) {
    StartScanner();
    Jx100Emu old_rom({"--ident", "S jx-100 V1.0A"});
    Jx100Emu silent({"--fault", "silent@1"});
    ASSERT_TRUE(old_rom.ok() && silent.ok());
    const std::vector<std::string> env = SaneEnvironment(
        dir().string(),
        {"# the scanner and three ports that are not it", "speed 9600", old_rom.pty(),
         silent.pty() + "   # trailing comment", "/dev/null", emu_->pty()});
    const auto start = std::chrono::steady_clock::now();
    const ScanimageRun run = RunScanimage({"-L"}, env);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "device `" + device() + "' is a Sharp JX-100 flatbed scanner\n");
    EXPECT_LT(took, std::chrono::milliseconds(3500));
    EXPECT_TRUE(emu_->wait_for("CMD M"));
}

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> shown;
    const char* said = ""; // on stderr
};

const OptionsCase kOptionCases[] = {
    {"Color",
     {},
     {"  Standard:\n", "    --mode Color|Gray|Lineart [Color]\n",
      "    --resolution 50|100|200dpi [100]\n", "    --preview[=(yes|no)] [no]\n", "  Geometry:\n",
      "    -l 0..101.6mm (in steps of 1.01599) [0]\n",
      "    -t 0..162.56mm (in steps of 1.01599) [0]\n",
      "    -x 0..101.6mm (in steps of 1.01599) [101.6]\n",
      "    -y 0..162.56mm (in steps of 1.01599) [162.56]\n", "  Enhancement:\n",
      "    --threshold 0..255 (in steps of 1) [inactive]\n",
      "    --negative[=(yes|no)] [inactive]\n", "    --gamma-correction[=(yes|no)] [yes]\n",
      "  Advanced:\n", "    --line-speed 9600|57600 [57600] [advanced]\n"}},
    {"Lineart",
     {"--mode", "Lineart"},
     {"    --mode Color|Gray|Lineart [Lineart]\n", "    --threshold 0..255 (in steps of 1) [128]\n",
      "    --negative[=(yes|no)] [no]\n", "    --gamma-correction[=(yes|no)] [inactive]\n"}},
    // Edges are whole steps of 1/25 inch: 1 mm is one step.
    {"EdgesInSteps",
     {"-l", "1", "-t", "2.9", "--resolution", "200"},
     {"    -l 0..101.6mm (in steps of 1.01599) [1.01599]\n",
      "    -t 0..162.56mm (in steps of 1.01599) [3.04799]\n",
      "    --resolution 50|100|200dpi [200]\n"},
     // The backend says the value it took is not the one asked for.
     "scanimage: rounded value of tl-x from 1 "},
};

class SaneOptions : public SaneTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(SaneOptions, AreShownWithTheirValues) {
    StartScanner();
    std::vector<std::string> args = {"-d", device()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    args.push_back("-A");
    const ScanimageRun run = RunScanimage(args, env_);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& line : GetParam().shown)
        EXPECT_TRUE(Contains(run.out, line)) << "missing: " << line << "in:\n" << run.out;
    EXPECT_TRUE(Contains(run.err, GetParam().said)) << run.err;
}

INSTANTIATE_TEST_SUITE_P(, SaneOptions, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// scanimage -T reads scans with buffers of every size and cancels them
// midway; each mode must pass it.
TEST_F(SaneFrontend, PassesScanimagesOwnTest) {
    StartScanner();
    for (const char* mode : {"Color", "Gray", "Lineart"}) {
        const ScanimageRun run =
            RunScanimage({"-d", device(), "--mode", mode, "--resolution", "50", "-T"}, env_);
        EXPECT_EQ(run.status, 0) << mode << ": " << run.err;
    }
}

TEST_F(SaneFrontend, ScansABatchOfThree) {
    StartScanner();
    const sane_ref::Settings s = {Kind::Gray, SmallArea(200), true, 128, false};
    const ScanimageRun run =
        Scan(s, {"--batch=" + path("page%d.pnm"), "--batch-count=3", "--batch-start=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (int page = 1; page <= 3; ++page) {
        std::ifstream in(path("page" + std::to_string(page) + ".pnm"), std::ios::binary);
        const std::string pnm{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(HoldsTheDocument(pnm, s)) << "page " << page;
    }
    EXPECT_TRUE(emu_->wait_for("TRANSFER 3 end CAN"));
}

TEST_F(SaneFrontend, ShowsProgress) {
    StartScanner();
    const sane_ref::Settings s = {Kind::Color, SmallArea(100), false, 128, false};
    const ScanimageRun run = Scan(s, {"-p"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "Progress: 100.0%")) << run.err;
    EXPECT_TRUE(HoldsTheDocument(run.out, s));
}

TEST_F(SaneFrontend, PreviewScansAt50Dpi) {
    StartScanner();
    const sane_ref::Settings s = {Kind::Gray, SmallArea(200), false, 128, false};
    const ScanimageRun run = Scan(s, {"--preview=yes"});
    ASSERT_EQ(run.status, 0) << run.err;
    sane_ref::Settings preview = s;
    preview.window.dpi = 50;
    EXPECT_TRUE(HoldsTheDocument(run.out, preview));
}

// The line speed comes from pixora.conf and can be changed per scan.
TEST_F(SaneFrontend, ScansAtTheLineSpeedAsked) {
    StartScanner();
    UsePort(emu_->pty(), "speed 9600");
    const ScanimageRun options = RunScanimage({"-d", device(), "-A"}, env_);
    EXPECT_TRUE(Contains(options.out, "    --line-speed 9600|57600 [9600] [advanced]\n"))
        << options.out;
    const sane_ref::Settings s = {Kind::Lineart, SmallArea(50), false, 128, true};
    const ScanimageRun slow = Scan(s);
    ASSERT_EQ(slow.status, 0) << slow.err;
    EXPECT_TRUE(HoldsTheDocument(slow.out, s));
    const ScanimageRun fast = Scan(s, {"--line-speed", "57600"});
    ASSERT_EQ(fast.status, 0) << fast.err;
    EXPECT_TRUE(HoldsTheDocument(fast.out, s));
    ASSERT_TRUE(emu_->wait_for("TRANSFER 2 end CAN"));
    EXPECT_EQ(emu_->lines_starting("SPEED "),
              (std::vector<std::string>{"SPEED 9600", "SPEED 57600"}));
}

// An area whose bottom-right corner is left of or above its top-left one
// is refused at the start; nothing is sent to the scanner.
TEST_F(SaneFrontend, RefusesAnEmptyArea) {
    StartScanner();
    const ScanimageRun run =
        RunScanimage({"-d", device(), "--format=pnm", "-l", "50", "-x", "0"}, env_);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Contains(run.err, "Invalid argument")) << run.err;
    EXPECT_EQ(emu_->commands(), std::vector<std::string>());
}

} // namespace
