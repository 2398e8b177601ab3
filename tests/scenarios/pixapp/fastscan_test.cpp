// pixora with its default driver fscanr.sdv, which starts SERSCAN for
// every transfer, against the scanner emulator: a prescan and then a scan
// through the scanning window end with the "scan.pxf" (and the
// "prescan.tmp") that the standard driver scanr.sdv gives for the same
// document and settings.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include "core/pixapp.h"
#include "emulator.h"
#include "pixora/scanrec.h"
#include "scan/scan.h"
#include "scan/scntrl.h"
#include "scanwin_session.h"

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

// The file of the directory whose name matches without regard to case, as
// the programs' DOS names do ("prescan.tmp" is created as "PRESCAN.TMP").
std::filesystem::path Named(const std::filesystem::path& dir, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0)
            return entry.path();
    return dir / name;
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct FastCase {
    const char* name;
    int16_t mode;
    int16_t levels;
    int16_t dither;
    float dpi;
};

class FastScanTest : public ScanWinTest, public ::testing::WithParamInterface<FastCase> {
  protected:
    // One run of pixora with the driver (null: the default, no "sdv" key):
    // the scanning window, a prescan, the case's settings and a scan of the
    // whole bed, shown. The prescan's file and the scan's are kept as
    // prefix + "prescan" and prefix + "scan".
    void Session(const char* sdv, const std::string& prefix) {
        const FastCase& c = GetParam();
        ASSERT_TRUE(WriteProfileString("scanr", "sdv", sdv));
        OpenScanWindow();
        Prescan();
        Do("keep the prescan", [this, prefix] {
            std::filesystem::copy_file(Named(dir(), "prescan.tmp"), prefix + "prescan");
        });
        Do("settings", [c] {
            auto* s = static_cast<ScanStateRec*>(GlobalLock(hScanState));
            ASSERT_NE(s, nullptr);
            s->scan_mode = c.mode;
            s->levels = c.levels;
            s->dither = c.dither;
            s->x_resolution = s->y_resolution = c.dpi;
            GlobalUnlock(hScanState);
        });
        Click(IDD_SCAN);
        Answer("Scan", "OK");
        WaitFor("scan shown", [] { return hWnd_ViewWnd != 0; });
        Do("keep the files", [this, prefix] {
            std::filesystem::copy_file(Named(dir(), "scan.pxf"), prefix + "scan");
        });
        Exit();
        Run();
        EXPECT_TRUE(StepsDone()) << prefix;
    }
};

// The standard driver's run of a case is the same test in a program of its
// own (the application runs once per program), pointed at the same
// emulator's port; it leaves its files in the directory named.
const char kReferenceDir[] = "FASTSCAN_REFERENCE_DIR";
const char kReferencePort[] = "FASTSCAN_REFERENCE_COM1";

// Runs this test program for the current test alone, as the standard
// driver's run. Returns its exit status.
int RunReference(const std::filesystem::path& out, const std::string& port) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    char* argv[] = {self.data(), filter.data(), nullptr};
    setenv(kReferenceDir, out.c_str(), 1);
    setenv(kReferencePort, port.c_str(), 1);
    pid_t pid;
    const int rc = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
    unsetenv(kReferenceDir);
    unsetenv(kReferencePort);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(FastScanTest, SameScanAsTheStandardDriver) {
    if (const char* out = std::getenv(kReferenceDir)) {
        setenv("PIXORA_COM1", std::getenv(kReferencePort), 1);
        Session("scanr.sdv", std::string(out) + "/standard-");
        return;
    }
    // The built-in test chart, with colour patches, a gray ramp and lines.
    Jx100Emu emu;
    ASSERT_TRUE(emu.ok()) << emu.error();
    setenv("PIXORA_COM1", emu.pty().c_str(), 1);

    ASSERT_NO_FATAL_FAILURE(Session(nullptr, (dir() / "fast-").string()));
    ASSERT_EQ(RunReference(dir(), emu.pty()), 0) << "the standard driver's run failed";

    const Bytes fast = ReadFile(dir() / "fast-scan");
    ASSERT_GT(fast.size(), 960u);
    EXPECT_TRUE(fast == ReadFile(dir() / "standard-scan")) << "scan.pxf differs";
    const Bytes prescan = ReadFile(dir() / "fast-prescan");
    EXPECT_EQ(prescan.size(), 200u * 320u);
    EXPECT_TRUE(prescan == ReadFile(dir() / "standard-prescan")) << "prescan.tmp differs";
    // SERSCAN made the fast driver's two transfers, each with its speed
    // switch; the standard driver stays at 9600 baud.
    const std::vector<std::string> cmds = emu.commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "I157600,N,8,2"), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, FastScanTest,
                         ::testing::Values(FastCase{"Colour", 0, 254, 0, 50.0f},
                                           FastCase{"ColourDithered", 0, 64, 1, 50.0f},
                                           FastCase{"Gray", 1, 64, 0, 100.0f},
                                           FastCase{"GrayDithered", 1, 256, 1, 50.0f},
                                           FastCase{"OptGray", 2, 64, 0, 50.0f},
                                           FastCase{"BlackAndWhite", 3, 2, 0, 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
