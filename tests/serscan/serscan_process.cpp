/*
 * Starts a program with posix_spawn, gathers its standard output through a pipe and reports how it
 * ended. The constructor builds the environment and argument vectors and keeps the child's pid and
 * the pipe's read end; wait() drains that pipe, then reaps the child. The pid and the descriptor
 * turn -1 once reaped or closed, which tells the other methods what is left to do. RunSerscan()
 * goes through these steps in one call.
 */
#include "serscan_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef PIXORA_SERSCAN_PATH
#define PIXORA_SERSCAN_PATH "serscan"
#endif

extern char** environ;

std::string SerscanProcess::program() {
    return PIXORA_SERSCAN_PATH;
}

SerscanProcess::SerscanProcess(const std::vector<std::string>& args,
                               const std::vector<std::string>& env) {
    // The test's environment with the given settings in place.
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        bool replaced = false;
        for (const std::string& s : env)
            replaced = replaced || s.substr(0, s.find('=')) == name;
        if (!replaced)
            vars.push_back(v);
    }
    // A setting that stops at its '=' is skipped, and the loop above has already left out the
    // inherited variable, so the child does not see it at all. In "PIXORA_TIME_SCALE=" the '=' is
    // at index 17 and the size is 18, so 17 + 1 < 18 fails.
    for (const std::string& s : env)
        if (s.find('=') + 1 < s.size())
            vars.push_back(s);
    std::vector<char*> envp;
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    const std::string prog = program();
    std::vector<std::string> argv_s = {prog};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    // Both ends close on exec; the child keeps just the copy that adddup2 puts on its standard
    // output.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child starts with the default signal dispositions, whatever the
    // test runner set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    // Without these flags posix_spawn ignores the two signal sets above.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int rc = posix_spawn(&pid_, prog.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, the pipe would not report its end after the child
    // exits.
    close(fds[1]);
    out_fd_ = fds[0];
    // The pid is unspecified after a failed spawn, and started() relies on its sign.
    if (rc != 0)
        pid_ = -1;
}

SerscanProcess::~SerscanProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0)
        close(out_fd_);
}

// The pid check matters: kill() with -1 would signal every process the test has permission to
// signal.
void SerscanProcess::signal(int sig) {
    if (pid_ > 0)
        kill(pid_, sig);
}

void SerscanProcess::read_available(int timeout_ms) {
    if (out_fd_ < 0)
        return;
    pollfd p{out_fd_, POLLIN, 0};
    const int r = poll(&p, 1, timeout_ms);
    if (r <= 0)
        return;
    char buf[4096];
    const ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n > 0) {
        out_.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(out_fd_);
        out_fd_ = -1;
    }
}

int SerscanProcess::wait(int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // Drain first: a child blocked on a full pipe would not get to its exit.
    while (out_fd_ >= 0 && Clock::now() < deadline)
        read_available(50);
    if (pid_ > 0) {
        int st = 0;
        while (waitpid(pid_, &st, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &st, 0);
                // Marks the killed child, so that status_ becomes -1 below.
                st = -1;
                break;
            }
            usleep(1000);
        }
        status_ = st != -1 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        pid_ = -1;
    }
    return status_;
}

SerscanRun RunSerscan(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    SerscanProcess p(args, env);
    if (!p.started())
        return {-1, ""};
    const int status = p.wait();
    return {status, p.output()};
}
