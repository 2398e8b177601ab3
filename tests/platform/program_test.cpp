// Starting programs: how the name is found, how the command tail arrives,
// the exit status, the console output in the transcript, waiting and
// interrupting.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "pixplat/testing.h"
#include "pixplat/user.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

// Starts a small helper program and observes it through its exit status, its console lines in the
// transcript and the process id it leaves in a file. RunToEnd starts and waits in one go for tests
// that need just the result. Tests that need a live process start it with "wait" and call
// WaitForPidFile before they act on it.
constexpr DWORD kForever = 0xFFFFFFFF;

// The text goes in as it is, so a caller expecting quotes must write them already escaped.
std::string Console(const std::string& text) {
    return "console program=\"pixprog\" text=\"" + text + "\"";
}

// Runs the program to its end; returns its exit status, or -1000 when it
// could not be started.
int RunToEnd(const char* name, const char* tail) {
    HTASK task = StartProgram(name, tail);
    // Lies outside the exit statuses 0 to 255, so it cannot be mistaken for one.
    if (task == 0)
        return -1000;
    int status = -1;
    EXPECT_EQ(WaitProgram(task, kForever, &status), 1);
    return status;
}

// The process id that "pixprog wait" writes once it runs (looked for for a
// minute at most).
pid_t WaitForPidFile() {
    for (int i = 0; i < 6000; ++i) {
        std::ifstream in("pixprog.pid");
        int pid = 0;
        if (in >> pid && pid > 0)
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

using ProgramTest = TestDir;

TEST_F(ProgramTest, TailArrivesAsLiteralArguments) {
    PixTest_ClearTranscript();
    // Blanks and tabs separate arguments and quotes do not group, so "q r" arrives as two. That
    // makes ten arguments, which the program returns as its status.
    EXPECT_EQ(RunToEnd("pixprog", " 20 200  40\t; $(x) `id` a|b \"q r\" *"), 10);
    EXPECT_EQ(PixTest_Transcript(),
              (std::vector<std::string>{Console("[20]"), Console("[200]"), Console("[40]"),
                                        Console("[;]"), Console("[$(x)]"), Console("[`id`]"),
                                        Console("[a|b]"), Console("[\\\"q]"), Console("[r\\\"]"),
                                        Console("[*]"), Console("done ")}));
    EXPECT_FALSE(fs::exists("x")) << "nothing ran through a shell";
}

TEST_F(ProgramTest, ExitStatusOfTheProgram) {
    struct Case {
        const char* tail;
        int status;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"", 0}, Case{"   ", 0}, Case{"a b c", 3}})
        EXPECT_EQ(RunToEnd("pixprog", c.tail), c.status) << (c.tail ? c.tail : "(null)");
}

TEST_F(ProgramTest, NameIsResolvedWithoutItsExeSuffix) {
    fs::copy_file(PIXTEST_PROGRAM, dir() / "myprog");
    struct Case {
        const char* name;
        // The tail "x" gives status 1 to a program that started.
        int status;
    };
    // A name without a directory is never taken from the current directory;
    // a name with one is.
    for (const Case& c :
         {Case{"PIXPROG.EXE", 1}, Case{"pixprog.exe", 1}, Case{"pixprog", 1},
          Case{"MyProg.Exe", -1000}, Case{".\\MYPROG", 1}, Case{"nosuch.exe", -1000},
          Case{"", -1000}, Case{"sub\\pixprog.exe", -1000}})
        EXPECT_EQ(RunToEnd(c.name, "x"), c.status) << c.name;
    EXPECT_EQ(StartProgram(nullptr, "x"), 0);
}

TEST_F(ProgramTest, RunsInTheCurrentDirectory) {
    fs::create_directories("work");
    fs::current_path("work");
    PixTest_ClearTranscript();
    EXPECT_EQ(RunToEnd("pixprog", "pwd"), 0);
    // The canonical path is expected because the program reports its real directory, even if the
    // test directory was reached through a link.
    EXPECT_EQ(PixTest_Transcript(), std::vector<std::string>{Console(fs::canonical(".").string())});
}

// A program that uses the platform itself would otherwise empty the
// transcript file when it starts.
TEST_F(ProgramTest, ProgramGetsTheEnvironmentWithoutTheTranscriptSetting) {
    setenv("PIXORA_TRANSCRIPT", path("run.log").c_str(), 1);
    setenv("PIXTEST_VALUE", " a b ", 1);
    // Puts a line in the file first, so that emptying it later would be noticed.
    MessageBeep(0);
    EXPECT_EQ(RunToEnd("pixprog", "env PIXORA_TRANSCRIPT PIXTEST_VALUE"), 0);
    unsetenv("PIXORA_TRANSCRIPT");
    unsetenv("PIXTEST_VALUE");
    std::ifstream in(path("run.log"));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "beep type=0\n" + Console("PIXORA_TRANSCRIPT unset") + "\n" +
                        Console("PIXTEST_VALUE= a b ") + "\n");
}

TEST_F(ProgramTest, WaitingWithoutTimeAndInterrupting) {
    HTASK task = StartProgram("pixprog.exe", "wait");
    ASSERT_NE(task, 0);
    // Makes sure the program is running before it is waited for and interrupted.
    ASSERT_NE(WaitForPidFile(), 0);
    int status = -1;
    EXPECT_EQ(WaitProgram(task, 0, &status), 0);
    EXPECT_EQ(WaitProgram(task, 50, &status), 0);
    EXPECT_EQ(status, -1) << "untouched while the program runs";

    InterruptProgram(task);
    EXPECT_EQ(WaitProgram(task, kForever, &status), 1);
    // The shell convention for a program ended by a signal: SIGINT is 2, so 130.
    EXPECT_EQ(status, 128 + SIGINT);
    EXPECT_EQ(WaitProgram(task, 0, &status), -1) << "the handle is released at the end";
    InterruptProgram(task); // harmless on a released handle
}

TEST_F(ProgramTest, BadHandles) {
    int status = 7;
    EXPECT_EQ(WaitProgram(0, 0, &status), -1);
    EXPECT_EQ(WaitProgram(12345, 0, nullptr), -1);
    EXPECT_EQ(status, 7);
}

TEST_F(ProgramTest, ProgramsStillRunningAreKilledWhenTheProcessEnds) {
    // The block runs in a child process. std::exit performs the normal cleanup at exit, which
    // std::_Exit skips when the setup failed.
    EXPECT_EXIT(
        {
            if (StartProgram("pixprog", "wait") == 0 || WaitForPidFile() == 0)
                std::_Exit(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    pid_t pid = WaitForPidFile();
    ASSERT_NE(pid, 0);
    // Signal 0 only tests whether the process exists. An ended process that nobody has waited for
    // still counts as existing.
    EXPECT_NE(::kill(pid, 0), 0) << "pid " << pid << " is still there";
    // Keeps a failed test from leaving the program running.
    if (::kill(pid, 0) == 0)
        ::kill(pid, SIGKILL);
}

} // namespace
