#include "kernel/task.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pix {

namespace {

// How long the monitor waits between checks where the kernel cannot report
// the end of a process through a descriptor, and how long it waits for
// output after the end (a process the program left behind may hold the pipe).
constexpr int kPollMs = 20;

// A result of -1 is not an error for the caller: monitor() then checks for the end every kPollMs
// instead of sleeping until the descriptor wakes it.
int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

// Spawn settings: input from /dev/null, stdout and stderr into the pipe,
// the usual signal dispositions and no blocked signals, whatever the
// platform's own threads have set.
class SpawnSetup {
  public:
    // Each ready flag is set only after its init call worked, so the destructor destroys just what
    // exists when a step fails halfway.
    explicit SpawnSetup(int output) {
        ok_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        if (!ok_)
            return;
        actions_ready_ = true;
        // The pipe's own descriptors are close-on-exec, but copies made by dup2 are not, so the
        // program keeps the pipe only as 1 and 2.
        ok_ = ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              ::posix_spawn_file_actions_adddup2(&actions_, output, 1) == 0 &&
              ::posix_spawn_file_actions_adddup2(&actions_, output, 2) == 0 &&
              ::posix_spawnattr_init(&attr_) == 0;
        if (!ok_)
            return;
        attr_ready_ = true;
        sigset_t defaults, none;
        sigemptyset(&defaults);
        // Ignored signals stay ignored across exec and the blocked mask is inherited, so without
        // this a program might never notice the SIGINT from interrupt().
        for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGCHLD})
            sigaddset(&defaults, sig);
        sigemptyset(&none);
        ok_ =
            ::posix_spawnattr_setsigdefault(&attr_, &defaults) == 0 &&
            ::posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
            ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    }
    ~SpawnSetup() {
        if (attr_ready_)
            ::posix_spawnattr_destroy(&attr_);
        if (actions_ready_)
            ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return ok_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attr() const { return &attr_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attr_{};
    bool actions_ready_ = false;
    bool attr_ready_ = false;
    bool ok_ = false;
};

std::string base_name(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Defined only here, so other files cannot build one, although the Task constructor must be public
// for make_unique.
struct Task::Started {};

std::unique_ptr<Task> Task::start(const std::string& path, const std::vector<std::string>& args,
                                  const std::vector<std::string>& env) {
    int pipe_fds[2];
    // Close-on-exec keeps another program spawned meanwhile from inheriting the write end, which
    // would hold back the end of the output.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return nullptr;
    pid_t pid = -1;
    int rc = -1;
    {
        SpawnSetup setup(pipe_fds[1]);
        if (setup.ok()) {
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (const std::string& e : env)
                envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            rc = ::posix_spawn(&pid, path.c_str(), setup.actions(), setup.attr(), argv.data(),
                               envp.data());
        }
    }
    ::close(pipe_fds[1]);
    // The write end is already closed here, on success too; while the parent held it, read() could
    // never report the end of the output.
    if (rc != 0) {
        ::close(pipe_fds[0]);
        return nullptr;
    }
    return std::make_unique<Task>(Started{}, pid, pipe_fds[0], base_name(path));
}

// console_ is declared before name_, so it gets program before the move empties it. The thread
// starts in the body, when the members it uses are ready.
Task::Task(const Started& /*started*/, pid_t pid, int output, std::string program)
    : pid_(pid), output_(output), pidfd_(open_pidfd(pid)), console_(program),
      name_(std::move(program)) {
    monitor_ = std::thread([this] { monitor(); });
}

// The kill lets monitor() finish, and the descriptors are closed only after the join because that
// thread polls them. An on_end() function running on the monitor's thread must not destroy the
// Task, which would join itself.
Task::~Task() {
    kill();
    if (monitor_.joinable())
        monitor_.join();
    ::close(output_);
    if (pidfd_ >= 0)
        ::close(pidfd_);
}

void Task::signal(int sig) {
    std::lock_guard lock(mutex_);
    if (!reaped_)
        ::kill(pid_, sig); // the pid stays ours until the monitor reaps it
}

void Task::interrupt() {
    signal(SIGINT);
}

void Task::kill() {
    signal(SIGKILL);
}

// Sharing mutex_ with signal() means the pid cannot be freed between its test of reaped_ and its
// kill. A program ended by SIGKILL (9) gives 128 + 9 = 137.
bool Task::reap() {
    std::lock_guard lock(mutex_);
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    if (r < 0)
        status_ = -1; // reaped by someone else: nothing more to learn
    else if (WIFSIGNALED(status))
        status_ = 128 + WTERMSIG(status);
    else
        status_ = WEXITSTATUS(status);
    reaped_ = true;
    return true;
}

void Task::read_output(bool& open) {
    char buf[4096];
    ssize_t n = ::read(output_, buf, sizeof buf);
    if (n > 0)
        console_.feed(std::string_view(buf, static_cast<size_t>(n)));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        open = false;
}

void Task::monitor() {
    bool open = true;
    while (!reap()) {
        pollfd fds[2] = {{open ? output_ : -1, POLLIN, 0}, {pidfd_, POLLIN, 0}};
        int r = ::poll(fds, 2, pidfd_ >= 0 ? -1 : kPollMs);
        if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            read_output(open);
    }
    // The process has ended; read what it left in the pipe.
    while (open) {
        pollfd fd = {output_, POLLIN, 0};
        int r = ::poll(&fd, 1, kPollMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        read_output(open);
    }
    console_.finish();
    {
        // The end is told before anyone can see it: whoever finds the task
        // ended (the console window, a wait) knows that its notification
        // is already on its way.
        std::lock_guard lock(mutex_);
        if (on_end_)
            on_end_(status_);
        on_end_ = nullptr;
        ended_ = true;
    }
    ended_cv_.notify_all();
}

void Task::on_end(std::function<void(int status)> done) {
    std::unique_lock lock(mutex_);
    // Test and store share one lock, so the end cannot slip in between and leave the function
    // uncalled.
    if (!ended_) {
        on_end_ = std::move(done);
        return;
    }
    const int status = status_;
    lock.unlock();
    if (done)
        done(status);
}

std::optional<int> Task::wait(std::optional<std::chrono::milliseconds> timeout) {
    std::unique_lock lock(mutex_);
    // A time of zero makes this a plain check that does not block.
    if (timeout)
        ended_cv_.wait_for(lock, *timeout, [this] { return ended_; });
    else
        ended_cv_.wait(lock, [this] { return ended_; });
    if (!ended_)
        return std::nullopt;
    return status_;
}

} // namespace pix
