// The emulator's life: a host that closes and reopens the port between
// transfers, the end after N transfers or on a signal, the link to the
// line, and a strict command line.
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "emu_host.h"
#include "emulator.h"
#include "testdir.h"

// Checks when the emulator process ends, with which status, and what it leaves behind. The session
// tests start a Jx100Emu, assert ok() before using its pty, and connect a Host to play the
// driver's part; they then read the exit status and the transcript. The usage test goes through
// RunEmu instead, which spawns the program itself so that standard error lands in a file the test
// can search.
extern char** environ;

namespace {

const std::string kCanText(1, static_cast<char>(kCan));

// One prescan-like transfer: 2 lines of 10 samples, then CAN.
void Transfer(Host& host) {
    ASSERT_TRUE(host.send("M"));
    ASSERT_EQ(host.read(16).size(), 16u);
    // At 50 dpi a 1/25 inch step gives 2 samples, so width 5 and height 1 make 10 samples by 2
    // lines. A line reply is then 15 bytes: 4 of header, 10 of data and 1 XOR byte.
    ASSERT_TRUE(host.start({"A00,5,0,1;", "C3", "D5"}, "s5"));
    ASSERT_EQ(host.lines(2, 15).size(), 2u);
    host.write(kAck);
    EXPECT_EQ(host.command(kCanText), Bytes{kAck});
}

using EmuSession = TestDir;

TEST_F(EmuSession, ServesTransferAfterTransferAcrossReopensAndEndsAfterN) {
    Jx100Emu emu({"--exit-after", "3"});
    ASSERT_TRUE(emu.ok()) << emu.error();
    Host host(emu.pty());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Transfer(host);
        if (i < 2) {
            // The drivers close the port after every transfer.
            host.close();
            // The emulator has to outlive the host's close; the short wait gives an early exit
            // time to show.
            EXPECT_FALSE(emu.wait_exit(100));
            host.reopen();
            ASSERT_TRUE(host.ok());
        }
    }
    EXPECT_TRUE(emu.wait_exit(30000));
    EXPECT_EQ(emu.exit_status(), 0);
    EXPECT_EQ(emu.lines_starting("TRANSFER ").size(), 6u);
    EXPECT_EQ(emu.transcript_lines().back(), "EXIT after 3 transfers");
}

TEST_F(EmuSession, SignalEndsItCleanlyWithTheTranscriptComplete) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        Jx100Emu emu;
        ASSERT_TRUE(emu.ok()) << emu.error();
        Host host(emu.pty());
        host.write("C"); // half a command
        // Waiting for the ACK proves the byte has arrived before the signal goes out; otherwise
        // there might be no incomplete command to report.
        ASSERT_EQ(host.read(1), Bytes{kAck});
        EXPECT_TRUE(emu.stop(sig));
        EXPECT_EQ(emu.exit_status(), 0);
        const auto lines = emu.transcript_lines();
        // Guards the size() - 2 index below, which would wrap round on a shorter transcript.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2].rfind("PROTO incomplete command \"C\" abandoned", 0), 0u);
        EXPECT_EQ(lines.back(), "EXIT signal " + std::to_string(sig));
    }
}

TEST_F(EmuSession, LinkPointsAtTheLineWhileItRuns) {
    const std::string link = path("COM1");
    {
        Jx100Emu emu({"--link", link});
        ASSERT_TRUE(emu.ok()) << emu.error();
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), emu.pty());
        Host host(link);
        EXPECT_TRUE(host.send("M"));
    }
    // symlink_status does not follow the link, so a leftover link counts as existing even when its
    // target is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));

    // A stale link is replaced; a file of that name is left alone.
    std::filesystem::create_symlink("/nonexistent", link);
    {
        Jx100Emu emu({"--link", link});
        ASSERT_TRUE(emu.ok()) << emu.error();
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), emu.pty());
    }
    WriteBytes(path("COM2"), {'x'});
    Jx100Emu refused({"--link", path("COM2")});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.exit_status(), 1);
    EXPECT_EQ(ReadBytes(path("COM2")), (std::vector<uint8_t>{'x'}));
}

// Runs the emulator to its end; its exit status, standard error in *err.
int RunEmu(const std::vector<std::string>& args, const std::string& err_path) {
    // argv needs writable char pointers, so they point into this copy, which must stay unchanged
    // until the spawn.
    std::vector<std::string> a = args;
    const std::string prog = Jx100Emu::program();
    std::vector<char*> argv{const_cast<char*>(prog.c_str())};
    for (std::string& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC empties the file on each run, so a case cannot pass on the usage text of the one
    // before.
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int st = 0;
    // Waits without a time limit, so pass only arguments that make the program end by itself.
    waitpid(pid, &st, 0);
    // Death by a signal gives -1, as a failed spawn does, which matches no status the tests
    // expect.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST_F(EmuSession, WrongUsageEndsWithStatusTwoAndTheUsage) {
    // Near misses of valid forms: the ident of 17 characters is one longer than the 16-byte reply,
    // and \x4 has one hex digit where \x0D has two.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--pace"},
        {"--pace", "fast"},
        {"--pace", "-1"},
        {"--pace", "nan"},
        {"--exit-after", "0"},
        {"--exit-after", "2x"},
        {"--fault", "nak"},
        {"--fault", "nak@0"},
        {"--fault", "nak@-1"},
        {"--fault", "late@3"},
        {"--fault", "ident=0123456789ABCDEFG"},
        {"--ident", "\\x4"},
        {"--document="},
        {"--help=yes"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(RunEmu(args, path("err.txt")), 2);
        const auto err = ReadBytes(path("err.txt"));
        EXPECT_NE(std::string(err.begin(), err.end()).find("usage: jx100-emu"), std::string::npos);
    }
    EXPECT_EQ(RunEmu({"--help"}, path("err.txt")), 0);
}

} // namespace
