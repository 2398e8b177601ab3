// A started program: its process, the pipe that carries its console output
// (stdout and stderr) and a monitor thread that reads the output and notes
// the end of the process.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "kernel/console_output.h"

namespace pix {

class Task {
  public:
    // Starts the program file with the argument vector (argv[0] included)
    // and the environment ("NAME=value" entries) in the current directory.
    // Null when it cannot be started.
    static std::unique_ptr<Task> start(const std::string& path,
                                       const std::vector<std::string>& args,
                                       const std::vector<std::string>& env);

    struct Started; // what only start() can make
    Task(const Started& started, pid_t pid, int output, std::string program);
    // A program still running is killed.
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Waits until the program has ended and all of its output is read, at
    // most the given time (none: no limit). Returns its exit status (128 +
    // the signal for a program ended by a signal), or nothing while it runs.
    std::optional<int> wait(std::optional<std::chrono::milliseconds> timeout);
    // Sends the interrupt signal (Ctrl+C) while the program runs.
    void interrupt();
    void kill();
    // Calls the function (on the monitor's thread, or at once when the
    // program has already ended) with the exit status when the program has
    // ended and all of its output is read, before wait() sees the end. One
    // function; a new one replaces the old. It must not call back into the
    // task.
    void on_end(std::function<void(int status)> done);

    const ConsoleOutput& console() const { return console_; }
    // The program's file name.
    const std::string& name() const { return name_; }

  private:
    void signal(int sig);
    void monitor();
    // Collects the exit status if the process has ended. Called by the
    // monitor only.
    bool reap();
    void read_output(bool& open);

    const pid_t pid_;
    const int output_; // read end of the console pipe
    int pidfd_ = -1;   // readable when the process ends; -1 where unsupported
    ConsoleOutput console_;
    const std::string name_;

    std::mutex mutex_;
    std::condition_variable ended_cv_;
    bool reaped_ = false; // the pid is gone: no more signals
    bool ended_ = false;  // reaped and all output read
    int status_ = 0;
    std::function<void(int)> on_end_;
    std::thread monitor_;
};

} // namespace pix
