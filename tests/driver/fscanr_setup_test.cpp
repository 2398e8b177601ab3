// The fast build's setup dialog, driven as a user drives it: its own
// driver text and default OK button, no ROM box, the speed in the status
// lines (57600 baud when WIN.INI has no "baud"), the serial dialog with its
// speed choice and the ports the machine has, OK keeping "baud" and "port"
// in WIN.INI, and the gray dialog's "Dither to B/W".
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/automation/idle.h"
#include "fscanr_host.h"
#include "pixplat/automation.h"

namespace {

constexpr int kSetupOk = 100, kDriverName = 122, kRomGroup = 123, kRom = 124;
constexpr int kSetSerial = 121, kGray = 135, kStatus = 500;
constexpr int kBaudGroup = 100, kBaud9600 = 200, kBaud57K = 201, kCom1 = 300, kCom2 = 301;
constexpr int kSerialOk = 101, kSerialCancel = 102, kGrayCheck = 105, kGrayCancel = 104;

using Step = std::function<void()>;

// Runs one step in each idle turn, inside the dialogs' own loops too; a
// dialog still up after the last step is closed with Esc.
class Steps {
  public:
    explicit Steps(std::vector<Step> steps) : steps_(std::move(steps)) {
        pix::set_idle_hook([this] { turn(); });
    }
    ~Steps() { pix::set_idle_hook({}); }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    bool left_open() const { return left_open_; }

  private:
    void turn() {
        if (next_ < steps_.size()) {
            const Step step = steps_[next_++];
            step();
        } else if (GetActiveWindow() != 0 && ++idle_ > 10) {
            left_open_ = true;
            pixauto::press_key_named("Esc");
        }
    }
    std::vector<Step> steps_;
    size_t next_ = 0;
    int idle_ = 0;
    bool left_open_ = false;
};

std::string Text(HWND dlg, int id) {
    return pixauto::window_text(pixauto::find_control(dlg, id));
}

HWND SetupWnd() {
    return pixauto::find_window("Setup Sharp JX-100");
}

// The sub-dialog a step opened is the active window.
HWND Sub() {
    return GetActiveWindow();
}

void Click(HWND dlg, int id) {
    const HWND ctl = pixauto::find_control(dlg, id);
    ASSERT_NE(ctl, 0) << "no control " << id;
    pixauto::click(ctl);
}

bool Checked(HWND dlg, int id) {
    return pixauto::check_state(pixauto::find_control(dlg, id)) == 1;
}

bool Enabled(HWND dlg, int id) {
    return IsWindowEnabled(pixauto::find_control(dlg, id)) != FALSE;
}

std::string Profile(const char* key) {
    char buf[32];
    GetProfileString("scanr", key, "(none)", buf, sizeof buf);
    return buf;
}

class FscanrSetup : public FscanrHost {
  protected:
    FscanrSetup() : FscanrHost(false) {}

    // The machine's ports and WIN.INI's "port" (null: none), then the open.
    void OpenWith(bool com1, bool com2, const char* port) {
        if (com1)
            UsePort("/dev/null", 1);
        if (com2)
            UsePort("/dev/null", 2);
        if (port != nullptr)
            WriteProfileString("scanr", "port", port);
        ASSERT_GT(Open(0, hScanState, lib_, hInst), 0);
        setup_ = reinterpret_cast<DLGPROC>(GetProcAddress(lib_, "SDV_ScanSetupDialog"));
        ASSERT_NE(setup_, nullptr);
    }

    int RunSetup(std::vector<Step> steps) {
        Steps runner(std::move(steps));
        const int result = DialogBox(lib_, "SETUP_SCAN", 0, setup_);
        EXPECT_FALSE(runner.left_open()) << "a dialog was still open after the last step";
        return result;
    }

    DLGPROC setup_ = nullptr;
};

TEST_F(FscanrSetup, ShowsTheFastBuildAndEnterIsOk) {
    ASSERT_NO_FATAL_FAILURE(OpenWith(true, false, nullptr));
    const int result = RunSetup({
        [] {
            const HWND dlg = SetupWnd();
            EXPECT_EQ(Text(dlg, kDriverName), "Fast Driver 1.0 01/16/90");
            EXPECT_EQ(pixauto::find_control(dlg, kRomGroup), 0);
            EXPECT_EQ(pixauto::find_control(dlg, kRom), 0);
            EXPECT_EQ(GetWindowLong(pixauto::find_control(dlg, kSetupOk), GWL_STYLE) & 0x0F,
                      BS_DEFPUSHBUTTON);
            EXPECT_EQ(Text(dlg, kStatus + 4), "56K Baud ");
            EXPECT_EQ(Text(dlg, kStatus + 5), "COM1 ");
            Click(dlg, kGray);
        },
        [] {
            EXPECT_EQ(Text(Sub(), kGrayCheck), "Dither to B/W");
            Click(Sub(), kGrayCancel);
        },
        [] { pixauto::press_key_named("Enter"); },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Profile("baud"), "1");
    EXPECT_EQ(Profile("port"), "0");
    EXPECT_EQ(Profile("sbaud"), "(none)");
    EXPECT_EQ(Profile("sport"), "(none)");
}

// The serial dialog offers the speed beside the port. On a machine with
// two ports both can be chosen; with one, that port is chosen and the
// other cannot be, whatever WIN.INI named. The choice reaches the status
// lines on the serial dialog's OK and WIN.INI on the setup's OK; the
// serial dialog's Cancel keeps what was there. Each case opens the driver
// in a run of its own.
struct SerialCase {
    const char* what;
    bool com2;        // the machine has COM2 besides COM1
    const char* port; // WIN.INI "port", null: none
    int checked_port; // at opening
    bool other_port_enabled;
    int choose_port; // clicked after 9600 Baud; 0: none
    bool cancel;
    const char *baud_line, *port_line, *baud_key, *port_key;
};

class FscanrSerial : public FscanrSetup, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(FscanrSerial, SpeedAndTheMachinesPorts) {
    const SerialCase& c = GetParam();
    if (!c.com2 && PixCommPortExists(1))
        GTEST_SKIP() << "this machine has a COM2 the case needs absent";
    ASSERT_NO_FATAL_FAILURE(OpenWith(true, c.com2, c.port));
    const int result = RunSetup({
        [] { Click(SetupWnd(), kSetSerial); },
        [&] {
            const HWND dlg = Sub();
            EXPECT_EQ(Text(dlg, kBaudGroup), "Baud Rate");
            EXPECT_EQ(Text(dlg, kBaud9600), "9600 Baud");
            EXPECT_EQ(Text(dlg, kBaud57K), "57K Baud");
            EXPECT_TRUE(Checked(dlg, kBaud57K));
            EXPECT_FALSE(Checked(dlg, kBaud9600));
            const int other = c.checked_port == kCom1 ? kCom2 : kCom1;
            EXPECT_TRUE(Checked(dlg, c.checked_port));
            EXPECT_FALSE(Checked(dlg, other));
            EXPECT_TRUE(Enabled(dlg, c.checked_port));
            EXPECT_EQ(Enabled(dlg, other), c.other_port_enabled);
            Click(dlg, kBaud9600);
        },
        [&] {
            if (c.choose_port != 0)
                Click(Sub(), c.choose_port);
        },
        [&] {
            EXPECT_TRUE(Checked(Sub(), kBaud9600));
            Click(Sub(), c.cancel ? kSerialCancel : kSerialOk);
        },
        [&] {
            EXPECT_EQ(Text(SetupWnd(), kStatus + 4), c.baud_line);
            EXPECT_EQ(Text(SetupWnd(), kStatus + 5), c.port_line);
            Click(SetupWnd(), kSetupOk);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Profile("baud"), c.baud_key);
    EXPECT_EQ(Profile("port"), c.port_key);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, FscanrSerial,
    ::testing::Values(SerialCase{"TwoPorts", true, nullptr, kCom2, true, kCom1, false, "9600 Baud ",
                                 "COM1 ", "0", "0"},
                      SerialCase{"OnePortWhereWinIniNamesAnother", false, "1", kCom1, false, 0,
                                 false, "9600 Baud ", "COM1 ", "0", "0"},
                      SerialCase{"Cancelled", true, nullptr, kCom2, true, kCom1, true, "56K Baud ",
                                 "COM2 ", "1", "1"}),
    [](const ::testing::TestParamInfo<SerialCase>& info) { return std::string(info.param.what); });

} // namespace
