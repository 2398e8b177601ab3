// A well-behaved scanner for making seeds: the emulator's own protocol
// (jx100-emu's Scanner, its test chart on the bed, no faults) answering
// each byte a program sends, so that a run against it records a whole
// session in the reply format of ReplyPeer.
#pragma once

#include <cstdint>
#include <vector>

#include "bed.h"
#include "options.h"
#include "scanner.h"
#include "transcript.h"

namespace fuzz {

class SeedScanner {
  public:
    SeedScanner();

    // The answer to one byte from the program, every reply sent in full.
    std::vector<uint8_t> answer(uint8_t byte);

  private:
    jx100::Bed bed_;
    jx100::Options options_;
    jx100::Transcript log_; // not written
    jx100::Scanner scanner_;
};

} // namespace fuzz
