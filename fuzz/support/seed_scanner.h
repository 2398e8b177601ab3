// A well-behaved scanner for making seeds: it answers each byte a program
// sends as the scanner does (an ACK for every command byte, the
// identification, the size reply, one line reply per ACK, an ACK for a
// CAN), so that a run against it records a whole session in the reply
// format of ReplyPeer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

class SeedScanner {
  public:
    // The answer to one byte from the program.
    std::vector<uint8_t> answer(uint8_t byte);

  private:
    void command_done(std::vector<uint8_t>* out);
    std::vector<uint8_t> line_reply();

    std::string command_;
    bool transferring_ = false;
    int lines_sent_ = 0;
    char mode_ = '3'; // C1 colour, C3 gray, C4 black and white
    int dpi_ = 50;
    int frame_width_ = 100, frame_height_ = 160; // 1/25 inch
};

} // namespace fuzz
