// The scanner's side of the protocol: it takes the host's bytes one at a
// time and says what to send back. It does no I/O itself; the session
// moves the bytes and tells it what is still on its way out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bed.h"
#include "options.h"
#include "transcript.h"

namespace jx100 {

constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kCan = 0x18;

// Bytes the link is to send.
struct Output {
    enum class Kind { Answer, Reply, Line, Extra };
    Kind kind = Kind::Answer;
    std::vector<uint8_t> bytes;
    // The host has to receive all of it before it may send its next byte.
    bool host_waits = false;
    // The line changes to this rate once it has gone out (0: no change).
    uint32_t baud_after = 0;
};

// What is still on its way out when a host byte arrives.
struct LinkState {
    bool awaited_pending = false; // output the host has to wait for
    bool line_pending = false;    // a line reply
};

// What a host byte makes the link do.
struct Effects {
    std::vector<Output> out;
    bool drop_lines = false; // throw away line replies not yet sent
    bool drop_all = false;   // throw away everything not yet sent
    bool hang_up = false;    // close the line
};

class Scanner {
  public:
    Scanner(const Bed& bed, const Options& options, Transcript& log);

    Effects receive(uint8_t byte, const LinkState& link);
    // The last line reply has gone out in full: a line the host asked for
    // too early is sent now.
    Effects line_sent();
    // Notes what was left half done when the session ends.
    void finish();

    uint64_t transfers_ended() const { return ended_; }

  private:
    enum class Check { Incomplete, Complete, Bad };

    struct Transfer {
        bool active = false;
        uint64_t number = 0;
        ScanWindow window;
        int lines = 0;            // line replies in all
        int served = 0;           // line replies asked for and answered (or lost)
        bool closing_ack = false; // the ACK after the last line came
        bool early_request = false;
    };

    Effects transfer_byte(uint8_t b, bool nak, const LinkState& link);
    Effects idle_byte(uint8_t b, bool nak);
    Effects serve_line();
    void end_transfer(const char* how);

    Check check_command(std::string* why) const;
    void execute(Effects& fx);
    void log_command_bytes(int acks, bool nak);
    void abandon_command(const char* why);
    void proto(const std::string& what);

    bool fault_at(Fault::Kind kind, uint64_t n) const;

    const Bed& bed_;
    const Options& options_;
    Transcript& log_;

    ScanWindow window_;
    int thresholds_[4] = {128, 128, 128, 128};
    uint32_t baud_ = 9600;

    uint64_t received_ = 0;
    bool silent_ = false;
    std::string command_; // the command being received
    Transfer transfer_;
    uint64_t started_ = 0;
    uint64_t ended_ = 0;
};

} // namespace jx100
