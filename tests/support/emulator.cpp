/*
 * Runs the emulator as a child process and reads back what it did from a transcript file. The
 * constructor settles the transcript path, spawns the program and waits for the line on its
 * standard output that names the pseudo-terminal; pty_ is set last, so it stays empty after any
 * failure, with the reason in error_. The transcript methods build on one another and read the
 * file afresh on each call. stop() and wait_exit() end or await the child through reap(), which
 * alone collects its status and clears pid_.
 */
#include "emulator.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef PIXORA_EMU_PATH
#define PIXORA_EMU_PATH "jx100-emu"
#endif

extern char** environ;

namespace {

// How long the emulator may take to announce its pseudo-terminal.
constexpr int kStartTimeoutMs = 10000;

using Clock = std::chrono::steady_clock;

} // namespace

std::string Jx100Emu::program() {
    return PIXORA_EMU_PATH;
}

Jx100Emu::Jx100Emu(std::vector<std::string> options) {
    // Accepts both spellings of the option; 13 is the length of "--transcript=". If it is given
    // more than once, the last one is the path read back.
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i] == "--transcript" && i + 1 < options.size())
            transcript_path_ = options[i + 1];
        else if (options[i].rfind("--transcript=", 0) == 0)
            transcript_path_ = options[i].substr(13);
    }
    if (transcript_path_.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "jx100emu-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) {
            error_ = "cannot make a temporary directory";
            return;
        }
        temp_dir_ = tmpl;
        transcript_path_ = temp_dir_ + "/transcript.txt";
        options.push_back("--transcript");
        options.push_back(transcript_path_);
    } else {
        // Made absolute so that the transcript is still found if the test changes its directory
        // later.
        transcript_path_ = std::filesystem::absolute(transcript_path_).string();
    }

    options.push_back("--exit-with-parent");

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string prog = program();
    // These pointers refer into the strings of options, so nothing may be added to options from
    // here on.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(prog.c_str()));
    for (std::string& o : options)
        argv.push_back(o.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, prog.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // Kept open until destruction, although nothing is read after the first line: closing it
    // earlier would make a later write by the emulator to its standard output fail.
    out_fd_ = fds[0];
    if (rc != 0) {
        pid_ = -1;
        error_ = "cannot start " + prog + ": " + std::strerror(rc);
        return;
    }

    // The first line on its standard output: "PTY <path>".
    std::string got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // A read may return part of the line, so pieces are collected until a newline arrives. The
    // time left is worked out anew each round, so interruptions and partial reads do not extend
    // the limit.
    while (got.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            error_ = "no PTY line within " + std::to_string(kStartTimeoutMs) + " ms";
            return;
        }
        pollfd p{out_fd_, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            continue;
        char buf[256];
        const ssize_t n = read(out_fd_, buf, sizeof buf);
        // End of file before a newline: the child is reaped here so that the message can give its
        // exit status.
        if (n <= 0) {
            reap(true);
            error_ = "the emulator ended before announcing its line (status " +
                     std::to_string(status_) + ")";
            return;
        }
        got.append(buf, static_cast<size_t>(n));
        if (got.size() > 4096) {
            error_ = "unexpected output from the emulator";
            return;
        }
    }
    const std::string first = got.substr(0, got.find('\n'));
    // A bare "PTY " of four characters is refused too, as ok() takes an empty path for failure.
    if (first.rfind("PTY ", 0) != 0 || first.size() <= 4) {
        error_ = "unexpected first line '" + first + "'";
        return;
    }
    pty_ = first.substr(4);
}

// The child is ended before the temporary directory is removed, since its transcript lies there.
// This also cleans up after a constructor that returned early with an error.
Jx100Emu::~Jx100Emu() {
    stop();
    if (out_fd_ >= 0)
        close(out_fd_);
    if (!temp_dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temp_dir_, ec);
    }
}

// Sets pid_ to -1 once the child is collected, or when waitpid fails for a reason other than an
// interruption. With block false, a child that still runs leaves everything unchanged.
void Jx100Emu::reap(bool block) {
    if (pid_ < 0)
        return;
    int st = 0;
    const pid_t r = waitpid(pid_, &st, block ? 0 : WNOHANG);
    if (r == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        pid_ = -1;
    } else if (r < 0 && errno != EINTR) {
        pid_ = -1;
    }
}

// Checks before looking at the deadline, so a timeout of 0 still makes one test.
bool Jx100Emu::wait_exit(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        reap(false);
        if (pid_ < 0)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Jx100Emu::stop(int sig) {
    if (pid_ < 0)
        return true;
    kill(pid_, sig);
    if (wait_exit(5000))
        return true;
    // Still running after five seconds: it is killed, and status_ stays -1 because it did not exit
    // normally.
    kill(pid_, SIGKILL);
    reap(true);
    return false;
}

// A file that cannot be opened gives an empty string, so callers can poll before the emulator has
// created it.
std::string Jx100Emu::transcript() const {
    std::ifstream in(transcript_path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Jx100Emu::transcript_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(transcript());
    std::string line;
    // The last line is returned even without its newline, so a line still being written may show
    // up cut short.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Jx100Emu::lines_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : transcript_lines())
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

std::vector<std::string> Jx100Emu::commands() const {
    std::vector<std::string> out;
    for (const std::string& l : lines_starting("CMD "))
        out.push_back(l.substr(4));
    return out;
}

// Rereads the whole transcript about every 5 ms. Text that was already there before the call
// counts as a match.
bool Jx100Emu::wait_for(const std::string& text, int timeout_ms) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        for (const std::string& l : transcript_lines())
            if (l.find(text) != std::string::npos)
                return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
