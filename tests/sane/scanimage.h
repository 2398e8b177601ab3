// Debian's scanimage as a test's frontend: started with the SANE loader
// pointed at the built backend and at a configuration of the test's own
// (dll.conf naming only "pixora", and a pixora.conf), as a user who has
// not installed anything would run it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Writes dir/dll.conf and dir/pixora.conf (the given lines) and returns
// the environment settings that make scanimage use them and the backend
// of the build tree.
std::vector<std::string> SaneEnvironment(const std::string& dir,
                                         const std::vector<std::string>& conf_lines);

class Scanimage {
  public:
    // env: NAME=VALUE settings added to the test's environment.
    Scanimage(const std::vector<std::string>& args, const std::vector<std::string>& env);
    ~Scanimage();
    Scanimage(const Scanimage&) = delete;
    Scanimage& operator=(const Scanimage&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig);
    // Waits for the end (killing the program after timeout_ms); the exit
    // status, or -1 when it did not exit normally.
    int wait(int timeout_ms = 120000);
    // Waits at most timeout_ms until stderr holds text.
    bool wait_for_err(const std::string& text, int timeout_ms);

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

struct ScanimageRun {
    int status;
    std::string out;
    std::string err;
};

ScanimageRun RunScanimage(const std::vector<std::string>& args,
                          const std::vector<std::string>& env);
