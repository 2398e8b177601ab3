// The scanner emulator jx100-emu as a test peer: starts it on a fresh
// pseudo-terminal, reads its transcript back and ends it when the test is
// done. Point the port under test at pty() (PIXORA_COM1 for the drivers).
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

class Jx100Emu {
  public:
    // options: the emulator's command line after the program name, for
    // example {"--document", "page.ppm", "--fault", "nak@3"}. A transcript
    // is kept in a temporary file unless the options name one.
    explicit Jx100Emu(std::vector<std::string> options = {});
    ~Jx100Emu();
    Jx100Emu(const Jx100Emu&) = delete;
    Jx100Emu& operator=(const Jx100Emu&) = delete;

    // The emulator runs and has announced its pseudo-terminal.
    bool ok() const { return !pty_.empty(); }
    // Why it did not start.
    const std::string& error() const { return error_; }
    // Host path of the slave side.
    const std::string& pty() const { return pty_; }

    // The transcript so far, whole and as lines.
    std::string transcript() const;
    std::vector<std::string> transcript_lines() const;
    // The text of every "CMD " line in order ("M", "A00,100,0,160;", "<CAN>").
    std::vector<std::string> commands() const;
    // The transcript lines that begin with prefix ("PROTO ", "S< LINE ").
    std::vector<std::string> lines_starting(const std::string& prefix) const;
    // Waits at most timeout_ms for a transcript line that contains text.
    bool wait_for(const std::string& text, int timeout_ms = 30000) const;

    // Waits at most timeout_ms for the emulator to end by itself (after
    // --exit-after or a close fault). True when it has.
    bool wait_exit(int timeout_ms);
    // Sends the signal (SIGTERM unless told otherwise) and waits for the
    // end. True when it ended by itself within a few seconds.
    bool stop(int sig = SIGTERM);
    // The exit status once it has ended normally, else -1.
    int exit_status() const { return status_; }

    // The emulator program the tests run.
    static std::string program();

  private:
    void reap(bool block);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    int status_ = -1;
    std::string pty_;
    std::string error_;
    std::string temp_dir_;
    std::string transcript_path_;
};
