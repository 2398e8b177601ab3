// The application's side of the fast driver: fscanr.sdv loaded and opened
// as the application does, with a stand-in for SERSCAN in the test's
// directory. The platform finds a program in the current directory before
// anywhere else, so the stand-in is started in place of the real program
// under the driver's own name; it notes its arguments, one run a line in
// "serscan.args", and leaves "serscan.out" (when the test put one there)
// as the file SERSCAN would write: "prescan.tmp" for a prescan, else
// "image.pxf". With the pipe "serscan.hold" there (a StandInHold) it
// first waits for a line on it.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "scanr_host.h"

class FscanrHost : public ScanrHost {
  protected:
    // stand_in: SERSCAN's stand-in is put in place (else the real program
    // runs).
    explicit FscanrHost(bool open = true, bool stand_in = true)
        : ScanrHost(1, open, "fscanr.sdv"), stand_in_(stand_in) {}

    void SetUp() override {
        ScanrHost::SetUp();
        if (HasFatalFailure())
            return;
        if (stand_in_)
            InstallStandIn();
    }

    void InstallStandIn() {
        InstallProgram("#!/bin/sh\n"
                       "printf '%s\\n' \"$*\" >> serscan.args\n"
                       "if [ -p serscan.hold ]; then read go < serscan.hold; fi\n"
                       "if [ \"$5\" = 4 ]; then out=prescan.tmp; else out=image.pxf; fi\n"
                       "rm -f \"$out\"\n"
                       "if [ -f serscan.out ]; then cp serscan.out \"$out\"; fi\n");
    }

    // Puts an executable "serscan" with the given text into the test's own
    // program directory, which PIXORA_LIBPATH names, so that the driver
    // starts it instead of SERSCAN.
    void InstallProgram(const std::string& text) {
        const std::string bin = path("bin");
        std::filesystem::create_directories(bin);
        const char* libpath = std::getenv("PIXORA_LIBPATH");
        const std::string dirs = libpath != nullptr ? bin + ":" + libpath : bin;
        setenv("PIXORA_LIBPATH", dirs.c_str(), 1);
        const std::string file = bin + "/serscan";
        {
            std::ofstream out(file, std::ios::trunc);
            out << text;
        }
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    // The file the next run leaves as its result; none: the run leaves no
    // file (as SERSCAN after a failure).
    void ResultWillBe(const std::vector<uint8_t>& bytes) { WriteBytes(path("serscan.out"), bytes); }
    void NoResult() { std::filesystem::remove(path("serscan.out")); }

    // The argument lines of the runs so far.
    std::vector<std::string> Runs() const {
        std::vector<std::string> runs;
        std::ifstream in(path("serscan.args"));
        for (std::string line; std::getline(in, line);)
            runs.push_back(line);
        return runs;
    }
    std::string LastRun() const {
        const std::vector<std::string> runs = Runs();
        return runs.empty() ? std::string("(no run)") : runs.back();
    }

    // ScanState's fields that the command line carries besides the area.
    void SetScanSettings(int16_t levels, int16_t dither, int16_t positive, int16_t threshold) {
        ScanStateRec s = GetState();
        s.levels = levels;
        s.dither = dither;
        s.positive = positive;
        s.threshold = threshold;
        SetState(s);
    }

  private:
    bool stand_in_;
};

// Holds the stand-in after it has noted its arguments until release(), or
// until the hold ends: the test keeps the pipe "serscan.hold" open for
// writing, so that the stand-in's read waits for a line, or for the end of
// the pipe when the hold goes.
class StandInHold {
  public:
    explicit StandInHold(std::string fifo) : fifo_(std::move(fifo)) {
        std::filesystem::remove(fifo_);
        if (::mkfifo(fifo_.c_str(), 0600) == 0)
            fd_ = ::open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(fd_, 0) << "cannot make the pipe " << fifo_;
    }
    ~StandInHold() {
        if (fd_ >= 0)
            ::close(fd_);
        std::filesystem::remove(fifo_);
    }
    StandInHold(const StandInHold&) = delete;
    StandInHold& operator=(const StandInHold&) = delete;

    void release() { EXPECT_EQ(::write(fd_, "\n", 1), 1); }

  private:
    std::string fifo_;
    int fd_ = -1;
};
