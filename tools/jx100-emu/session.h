// The session: moves bytes between the pseudo-terminal and the scanner,
// paces what goes out, and ends on a signal, a hang-up fault or after the
// requested number of transfers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "options.h"
#include "pty.h"
#include "scanner.h"
#include "transcript.h"

namespace jx100 {

// Sends at a steady byte rate: each byte may leave 1/rate seconds after
// the one before; after an idle spell at most a few milliseconds' worth
// goes out at once.
class Pacer {
  public:
    using Clock = std::chrono::steady_clock;

    // bytes_per_second 0: no pacing.
    void set_rate(double bytes_per_second) { rate_ = bytes_per_second; }
    bool paced() const { return rate_ > 0.0; }
    // Bytes that may go out now.
    size_t allowance(Clock::time_point now);
    void sent(size_t n);
    // When the next byte may go out.
    Clock::time_point next() const { return next_; }

  private:
    double rate_ = 0.0;
    Clock::time_point next_{};
};

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (they end the
// session) and blocks those signals outside the session's waits.
void prepare_signals();

class Session {
  public:
    Session(Pty& pty, Scanner& scanner, const Options& options, Transcript& log);
    // Runs until the session ends.
    void run();

  private:
    using Clock = std::chrono::steady_clock;

    struct Pending {
        Output out;
        size_t sent = 0;
    };

    void push(Output&& o);
    // Takes a finished or dropped entry out of the counts.
    void forget(const Pending& p);
    void apply(Effects&& fx);
    void read_host();
    // Sends what the pacing allows; *blocked when the line takes no more.
    void write_due(bool* blocked);
    LinkState link_state() const;
    double byte_rate(uint32_t baud) const;
    bool exit_due(Clock::time_point now);

    Pty& pty_;
    Scanner& scanner_;
    const Options& options_;
    Transcript& log_;
    Pacer pacer_;
    std::deque<Pending> queue_;
    size_t queued_bytes_ = 0;
    size_t waited_entries_ = 0; // entries the host has to wait for
    size_t line_entries_ = 0;   // line replies
    bool overflow_noted_ = false;
    bool hung_up_ = false;
    Clock::time_point last_host_byte_{};
    Clock::time_point ended_at_{};
    bool ending_ = false;
};

} // namespace jx100
