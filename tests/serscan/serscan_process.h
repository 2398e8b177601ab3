// The serscan program as a child process of a test, started in the
// current directory.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

class SerscanProcess : public ChildProcess {
  public:
    // env: as ChildProcess takes it.
    SerscanProcess(const std::vector<std::string>& args, const std::vector<std::string>& env)
        : ChildProcess(program(), args, env) {}

    // Everything printed so far (all of it after wait()).
    const std::string& output() const { return out(); }

    static std::string program();
};

struct SerscanRun {
    int status;
    std::string out;
};

// Runs the program to its end.
SerscanRun RunSerscan(const std::vector<std::string>& args, const std::vector<std::string>& env);
