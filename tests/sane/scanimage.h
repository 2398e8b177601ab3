// Debian's scanimage as a test's frontend: started with the SANE loader
// pointed at the built backend and at a configuration of the test's own
// (dll.conf naming only "pixora", and a pixora.conf), as a user who has
// not installed anything would run it.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

// Writes dir/dll.conf and dir/pixora.conf (the given lines) and returns
// the environment settings that make scanimage use them and the backend
// of the build tree.
std::vector<std::string> SaneEnvironment(const std::string& dir,
                                         const std::vector<std::string>& conf_lines);

class Scanimage : public ChildProcess {
  public:
    // env: as ChildProcess takes it.
    Scanimage(const std::vector<std::string>& args, const std::vector<std::string>& env);
};

struct ScanimageRun {
    int status;
    std::string out;
    std::string err;
};

ScanimageRun RunScanimage(const std::vector<std::string>& args,
                          const std::vector<std::string>& env);
