// A program as a child process of a test: started with an argument vector
// (no shell), default signal dispositions and the test's environment with
// some settings changed, its standard output and standard error collected
// through pipes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
  public:
    // env: NAME=VALUE settings added to the test's environment; a NAME=
    // entry with nothing behind the '=' removes the variable.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig);
    // Waits for the end (killing the program after timeout_ms) and
    // returns its exit status, or -1 when it did not exit normally.
    int wait(int timeout_ms = 60000);
    // Waits at most timeout_ms until the standard error holds text.
    bool wait_for_err(const std::string& text, int timeout_ms);

    // Everything written so far (all of it after wait()).
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

  private:
    void pump(int timeout_ms);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    int status_ = -1;
    std::string out_;
    std::string err_;
};
