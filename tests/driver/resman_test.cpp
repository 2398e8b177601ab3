// The driver's copies of the resource manager, the globals and the message
// boxes, reached through the probe module of each build while the
// application's copies run beside them in the same process.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixplat/testing.h"

namespace {

// The flag states what the module in the file must report about itself; SetUp compares the two, so
// a wrongly built module stops the test at once.
struct Build {
    const char* file;
    bool fast;
};

// gtest finds this by argument-dependent lookup and prints the module's file name for a parameter,
// in place of the raw bytes of the struct.
void PrintTo(const Build& build, std::ostream* os) {
    *os << build.file;
}

// gtest allows only letters, digits and underscores in a test name, so the file name with its dot
// cannot serve.
std::string BuildName(const ::testing::TestParamInfo<Build>& info) {
    return info.param.fast ? "Fast" : "Standard";
}

// The driver's 46 texts, the same in both builds.
const char* const kDriverStrings[46] = {
    "ScanBW: Failed ScanState Lock",
    "Scan_BW Out of Memory Error",
    "Scan_BW FAILED inbuf LOCK",
    "Failed scan to file",
    "FAILED WritePXfImgDescTable",
    "ScanColor: Failed ScanState Lock",
    "ScanColor FAILED Buffer ALLOC",
    "ScanColor FAILED Buffer LOCK",
    "Dialog FAILED string lock ",
    "Dialog FAILED Scan State lock ",
    "Gamma failed Scan Lock",
    "ScanGray: Failed ScanState Lock",
    "ScanGray FAILED Buffer ALLOC",
    "ScanGray FAILED Buffer LOCK",
    "Scanner FAILED Handshake ",
    "Scanner Read Failed",
    "Scanner Write Failed",
    "Failed GetSizes",
    "Scanner Not Found",
    "Unable to Reset Scanner",
    "ScanOptGray: Failed ScanState Lock",
    "ScanOptGray FAILED Buffer ALLOC",
    "ScanOptGray FAILED Buffer LOCK",
    "prescan: Failed to Lock ScanState",
    "init_scanner returns error",
    "Prescan FAILED TmpPal LOCK",
    "Cannot create temporary file",
    "Prescan buffer FAILED ALLOC",
    "Prescan buffer FAILED LOCK",
    "Compat DC failed",
    "Allocation of Bitmap failed",
    "Select Object failed",
    "SetBitmapBits failed",
    "Error writing temporary file",
    " Zero Buffer Pointer in ScanToFile",
    " Invalid file handle in ScanToFile",
    "ssetup FAiled string lock ",
    "stf: Failed ScanState Lock",
    "Modify Red Gamma Table",
    "Modify Green Gamma Table",
    "Modify Blue Gamma Table",
    "Modify Neutral Gamma Table",
    "Modify All Gamma Tables",
    "Scanner Requires Reset, Please wait ... ",
    "Initializing Scanner ...",
    " Prescan in progress ...",
};

// Builds the start of a transcript line, up to and including the blank after the modal field.
// Callers match it as a prefix, so whatever follows in the line is left open.
std::string BoxLine(const std::string& caption, const std::string& text, const char* modal) {
    return "msgbox caption=\"" + caption + "\" text=\"" + text +
           "\" buttons=ok icon=information modal=" + modal + " ";
}

// compare clamps the range to the length of the line, so a line shorter than the prefix yields
// false and does not read past its end.
bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The application's side as at run time (its list with ScanState), and the
// probe module of one driver build loaded beside it.
class DriverProbeTest : public AppTest, public ::testing::WithParamInterface<Build> {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fatal failure in the base SetUp ends only that call; without this test the probe would
        // be loaded over a half-built application.
        if (HasFatalFailure())
            return;
        lib_ = LoadLibrary(GetParam().file);
        ASSERT_GE(lib_, 32) << GetParam().file;
        Get(SetGlobals, "ProbeSetGlobals");
        Get(FastBuild, "ProbeFastBuild");
        Get(CreateList, "ProbeCreateList");
        Get(Alloc, "ProbeAllocResMem");
        Get(Free, "ProbeFreeResMem");
        Get(Clean, "ProbeCleanProcResource");
        Get(DrvImplode, "ProbeImplode");
        Get(Count, "ProbeListCount");
        Get(Registry, "ProbeRegistry");
        Get(DrvMyAlert, "ProbeMyAlert");
        Get(DrvAlertR, "ProbeAlertR");
        Get(DrvSendBuf, "ProbeSendBuf");
        ASSERT_EQ(FastBuild() != 0, GetParam().fast);
        // Sets the globals but makes no list: the resource tests call CreateList themselves,
        // because the state without a list is part of what they check.
        SetGlobals(0, hScanState, lib_, hInst);
    }
    void TearDown() override {
        // Also runs when the test made no list or has already called Implode, so it has to accept
        // that state. It must come before FreeLibrary, as the code is in the module.
        if (DrvImplode != nullptr)
            DrvImplode();
        // The message tests switch hardware input off and the fast build does not switch it back
        // on, so it is restored here for the tests that follow in the same process.
        EnableHardwareInput(TRUE);
        if (lib_ >= 32)
            FreeLibrary(lib_);
        AppTest::TearDown();
    }

    // Takes the pointer by reference to a function pointer, so the member's own declaration
    // supplies the type for the cast; a missing export fails with its name.
    template <typename F> void Get(F*& f, const char* name) {
        f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        ASSERT_NE(f, nullptr) << name;
    }

    HINSTANCE lib_ = 0;
    void (*SetGlobals)(HWND, HGLOBAL, HINSTANCE, HINSTANCE) = nullptr;
    int (*FastBuild)() = nullptr;
    RMListHdr* (*CreateList)() = nullptr;
    HGLOBAL (*Alloc)(uint16_t, UINT, DWORD) = nullptr;
    int (*Free)(HGLOBAL) = nullptr;
    int (*Clean)(uint16_t) = nullptr;
    void (*DrvImplode)() = nullptr;
    int (*Count)() = nullptr;
    uint16_t (*Registry)(int, const char**, int16_t*) = nullptr;
    int (*DrvMyAlert)(HWND, const char*) = nullptr;
    int (*DrvAlertR)(int) = nullptr;
    const char* (*DrvSendBuf)() = nullptr;
};

using DriverResman = DriverProbeTest;
using DriverMessage = DriverProbeTest;

TEST_P(DriverResman, ListsOfApplicationAndDriverAreSeparate) {
    ASSERT_EQ(CList->count, 1); // ScanState, 0xA01
    // Counted before the driver's list header exists, so the comparison after Implode requires the
    // header to be gone as well as the blocks.
    const unsigned before_driver = PixTest_GlobalBlockCount();
    RMListHdr* drv = CreateList();
    ASSERT_NE(drv, nullptr);
    EXPECT_NE(drv, CList);
    EXPECT_EQ(Count(), 0);

    // The driver open's blocks, and an application block under the same id.
    HGLOBAL work = Alloc(0x201, GHND, 87);
    // Two blocks under one id: the id names a group, not a single block, and the list counts each
    // of them.
    HGLOBAL info = Alloc(0x201, GHND, 250);
    ASSERT_NE(work, 0);
    ASSERT_NE(info, 0);
    HGLOBAL app_block = AllocResMem(0x201, GHND, 16);
    ASSERT_NE(app_block, 0);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(CList->count, 2);

    // Cleaning an id in one list leaves the other list's blocks alone.
    CleanProcResource(0x201);
    // The application's list drops from 2 to 1, losing only its own 0x201 block, while the driver
    // keeps both of its blocks under the same id.
    EXPECT_EQ(CList->count, 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_GE(GlobalSize(work), 87u);
    EXPECT_GE(GlobalSize(info), 250u);
    // The reverse direction: 0xA01 is the id of ScanState in the application's list. The driver
    // holds its handle but has no node for it, so cleaning that id there must find nothing.
    Clean(0xA01);
    EXPECT_EQ(Count(), 2);
    EXPECT_GE(GlobalSize(hScanState), 54u);

    // Neither copy frees a block that the other one tracks.
    EXPECT_EQ(Free(hScanState), 0);
    // 0 means that the handle was not found in the list asked; the sizes checked next prove that
    // the blocks are still allocated.
    EXPECT_EQ(FreeResMem(info), 0);
    EXPECT_GE(GlobalSize(hScanState), 54u);
    EXPECT_GE(GlobalSize(info), 250u);

    // The driver's Implode frees its own blocks and header only.
    DrvImplode();
    EXPECT_EQ(Count(), -1);
    // The application's own 0x201 block was freed by CleanProcResource above, so it does not
    // disturb this comparison.
    EXPECT_EQ(PixTest_GlobalBlockCount(), before_driver);
    EXPECT_EQ(CList->count, 1);
    EXPECT_GE(GlobalSize(hScanState), 54u);
    // The application can still allocate after the driver's Implode, while the driver's next
    // allocation returns 0.
    EXPECT_NE(AllocResMem(0x301, GHND, 768), 0);
    EXPECT_EQ(Alloc(0x201, GHND, 87), 0) << "the driver has no list until it makes one";
}

TEST_P(DriverResman, RegistryOfEachBuild) {
    ASSERT_NE(CreateList(), nullptr);
    // The fast build fills only indexes 0 to 25; the loop still runs over the full table to check
    // that the remaining entries are zero.
    const int registered = GetParam().fast ? 26 : RM_PID_COUNT;
    for (int i = 0; i < RM_PID_COUNT; ++i) {
        SCOPED_TRACE(i);
        const char* name = nullptr;
        // Starts at a value the registry should not return, so a probe call that leaves it
        // untouched fails the check below.
        int16_t valid = -1;
        const uint16_t pid = Registry(i, &name, &valid);
        EXPECT_EQ(valid, 0) << "the driver traces no id";
        if (i < registered) {
            EXPECT_NE(pid, 0);
            EXPECT_NE(name, nullptr);
        } else {
            EXPECT_EQ(pid, 0);
            EXPECT_EQ(name, nullptr);
        }
        // The application's copy, in the same process, keeps its own.
        EXPECT_EQ(valid_pids[i], 1);
    }
    const char* name = nullptr;
    int16_t valid = 0;
    // Index 25 is the last entry that both builds register, so it shows that the shorter table
    // keeps the same order.
    EXPECT_EQ(Registry(25, &name, &valid), 0xA01);
    EXPECT_STREQ(name, "ScanSetupDialog ");
}

TEST_P(DriverMessage, StringTableHoldsTheDriverTexts) {
    // Goes one below and two above the valid ids, 1 to 46, so that a stray entry at either end of
    // the table is caught. Id n is element n - 1 of the array.
    for (UINT id = 0; id <= 48; ++id) {
        SCOPED_TRACE(id);
        char buf[256];
        const int len = LoadString(lib_, id, buf, sizeof buf);
        if (id >= 1 && id <= 46) {
            EXPECT_EQ(len, static_cast<int>(std::strlen(kDriverStrings[id - 1])));
            EXPECT_STREQ(buf, kDriverStrings[id - 1]);
        } else {
            EXPECT_EQ(len, 0);
        }
    }
}

// MyAlert: system-modal, caption " ScanDriver Message "; the standard build
// gives the input back first, the fast build leaves it as it is.
TEST_P(DriverMessage, MyAlertIsSystemModal) {
    // Switched off first, so that the check at the end shows whether the message box routine
    // turned it back on.
    EnableHardwareInput(FALSE);
    PixTest_ClearTranscript();
    EXPECT_EQ(DrvMyAlert(0, "Scanner Not Found"), IDOK);
    const std::vector<std::string> lines = PixTest_Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        StartsWith(lines[0], BoxLine(" ScanDriver Message ", "Scanner Not Found", "system")))
        << lines[0];
    // The comparison yields true only for the standard build.
    EXPECT_EQ(IsHardwareInputEnabled() != 0, !GetParam().fast);
}

// AlertR: the text from the driver's own table, caption
// " Scan Driver Message ", not system-modal; input as for MyAlert.
TEST_P(DriverMessage, AlertRShowsTheDriverText) {
    // Marks the application's buffer of the same name; if both sides shared one, the driver's text
    // would overwrite it and the last check would fail.
    std::strcpy(send_buf, "application text");
    // The sample includes texts with a leading blank (35 and 46) and a trailing one (44), which
    // must reach the buffer and the box unchanged.
    for (int id : {38, 35, 44, 46}) {
        SCOPED_TRACE(id);
        EnableHardwareInput(FALSE);
        // Cleared in each round, so that exactly one line is expected every time.
        PixTest_ClearTranscript();
        EXPECT_EQ(DrvAlertR(id), IDOK);
        const std::string text = kDriverStrings[id - 1];
        EXPECT_EQ(std::string(DrvSendBuf()), text);
        const std::vector<std::string> lines = PixTest_Transcript();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(StartsWith(lines[0], BoxLine(" Scan Driver Message ", text, "application")))
            << lines[0];
        EXPECT_EQ(IsHardwareInputEnabled() != 0, !GetParam().fast);
    }
    EXPECT_STREQ(send_buf, "application text") << "the driver has its own send_buf";
}

// A parameterised suite runs only where it is instantiated, so both names over the shared fixture
// need their own list; a further build has to be added to each.
INSTANTIATE_TEST_SUITE_P(, DriverResman,
                         ::testing::Values(Build{"drvprobe.sdv", false},
                                           Build{"drvprobe_fast.sdv", true}),
                         BuildName);
INSTANTIATE_TEST_SUITE_P(, DriverMessage,
                         ::testing::Values(Build{"drvprobe.sdv", false},
                                           Build{"drvprobe_fast.sdv", true}),
                         BuildName);

} // namespace
