// What every fuzz target shares: a private working directory that the
// programs' relative file names land in, files written into it, and quiet
// standard streams (the programs' own texts would drown libFuzzer's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The fresh directory of this process (on /dev/shm when there is one),
// made on first use and removed when the process ends.
const std::string& work_dir();

// While it lives, the current directory is the work directory; libFuzzer's
// own relative paths (the corpus it adds to, the artifacts) keep meaning
// the directory it was started in.
class InWorkDir {
  public:
    InWorkDir();
    ~InWorkDir();
    InWorkDir(const InWorkDir&) = delete;
    InWorkDir& operator=(const InWorkDir&) = delete;

  private:
    int previous_;
};

// Replaces the file with the bytes; false when it cannot be written.
bool write_file(const std::string& name, const uint8_t* data, size_t size);

// Sends what the code under test prints on stdout and stderr to /dev/null.
// The sanitizers and libFuzzer write their reports to the descriptor
// itself and are not affected.
void quiet_standard_streams();

} // namespace fuzz
