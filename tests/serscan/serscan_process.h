// The serscan program as a child process of a test: started with an
// argument vector (no shell) in the current directory, its standard output
// collected through a pipe.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class SerscanProcess {
  public:
    // env: NAME=VALUE settings added to the test's environment; a NAME=
    // entry with nothing behind the '=' removes the variable.
    SerscanProcess(const std::vector<std::string>& args, const std::vector<std::string>& env);
    ~SerscanProcess();
    SerscanProcess(const SerscanProcess&) = delete;
    SerscanProcess& operator=(const SerscanProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig);
    // Waits for the end (killing the program after timeout_ms) and
    // returns its exit status, or -1 when it did not exit normally.
    int wait(int timeout_ms = 60000);
    // Everything printed so far (all of it after wait()).
    const std::string& output() const { return out_; }

    static std::string program();

  private:
    void read_available(int timeout_ms);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    int status_ = -1;
    std::string out_;
};

struct SerscanRun {
    int status;
    std::string out;
};

// Runs the program to its end.
SerscanRun RunSerscan(const std::vector<std::string>& args, const std::vector<std::string>& env);
