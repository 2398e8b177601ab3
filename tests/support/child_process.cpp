/*
 * Spawns a program with both output streams on pipes and gathers what it writes into two strings.
 * The constructor leaves the read ends in out_fd_ and err_fd_; pump() appends what arrives and
 * sets a descriptor to -1 once its stream ends. wait() and wait_for_err() call pump() in short
 * slices until a deadline, so text accumulates only while one of them runs. pid_ is positive only
 * while there is a child to reap.
 */
#include "child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The test's environment with the given settings in place of its own.
std::vector<std::string> Merged(const std::vector<std::string>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        // The name keeps its '=', so a setting PATH=x replaces PATH but leaves PATHEXT alone.
        const std::string name = v.substr(0, v.find('=') + 1);
        bool replaced = false;
        for (const std::string& s : env)
            replaced = replaced || s.rfind(name, 0) == 0;
        if (!replaced)
            vars.push_back(v);
    }
    // An entry NAME= fails this test and is left out, which after the loop above removes the
    // variable.
    for (const std::string& s : env)
        if (s.find('=') + 1 < s.size())
            vars.push_back(s);
    return vars;
}

// The pointers borrow from texts, which must stay alive and unchanged while they are used; the
// null ends the list for posix_spawn().
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env) {
    std::vector<std::string> vars = Merged(env);
    std::vector<std::string> argv_s = {program};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    const std::vector<char*> envp = Pointers(vars);
    const std::vector<char*> argv = Pointers(argv_s);

    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so the child keeps descriptors 1 and 2 while the
    // pipe originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The child starts with the default signal dispositions, whatever the
    // test runner set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read() would never report the end of the stream.
    close(out[1]);
    close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
    if (rc != 0)
        pid_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0)
        close(out_fd_);
    if (err_fd_ >= 0)
        close(err_fd_);
}

void ChildProcess::signal(int sig) {
    if (pid_ > 0)
        kill(pid_, sig);
}

// Collects what the program has written on either stream.
void ChildProcess::pump(int timeout_ms) {
    // poll() skips a negative descriptor and leaves its revents 0, so a finished stream can stay
    // in the array.
    pollfd p[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (poll(p, 2, timeout_ms) <= 0)
        return;
    int* fds[2] = {&out_fd_, &err_fd_};
    std::string* texts[2] = {&out_, &err_};
    for (int i = 0; i < 2; ++i) {
        if (*fds[i] < 0 || p[i].revents == 0)
            continue;
        char buf[65536];
        const ssize_t n = read(*fds[i], buf, sizeof buf);
        if (n > 0) {
            texts[i]->append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            close(*fds[i]);
            *fds[i] = -1;
        }
    }
}

bool ChildProcess::wait_for_err(const std::string& text, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (err_.find(text) == std::string::npos) {
        if (Clock::now() >= deadline || (out_fd_ < 0 && err_fd_ < 0))
            return false;
        pump(20);
    }
    return true;
}

int ChildProcess::wait(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // The pipes are drained before the exit is awaited, since a child blocked on a full pipe would
    // not end.
    while ((out_fd_ >= 0 || err_fd_ >= 0) && Clock::now() < deadline)
        pump(50);
    if (pid_ > 0) {
        int st = 0;
        while (waitpid(pid_, &st, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &st, 0);
                st = -1;
                break;
            }
            usleep(1000);
        }
        // A timeout or death by signal gives -1, exit(3) gives 3. With pid_ cleared, a second
        // wait() returns the stored status.
        status_ = st != -1 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        pid_ = -1;
    }
    return status_;
}
