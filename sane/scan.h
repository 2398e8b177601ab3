// One scan of one device: the port held, the scanner set up and started,
// and the lines of the transfer turned into the frame that sane_read
// delivers. Colour comes from the scanner as whole planes, green, red,
// then blue; the green and red planes are kept until the blue row of a
// line completes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <sane/sane.h>

#include "options.h"
#include "port.h"
#include "protocol/jx100.h"

class Scan {
  public:
    // stop: raised by sane_cancel, perhaps in a signal handler.
    explicit Scan(const std::atomic<bool>* stop) : stop_(stop) {}
    ~Scan() { end(false); }
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

    // Takes the port, sets the scanner up and starts it; the scanner's
    // size reply must be the frame of the settings.
    SANE_Status start(const char* device, const ScanSettings& settings);
    // Copies the next bytes of the frame; EOF once all are delivered (the
    // scan is then ended), CANCELLED once the stop is raised.
    SANE_Status read(SANE_Byte* buf, SANE_Int max, SANE_Int* len);
    // Ends the scan at the scanner (its CAN) and lets the port go.
    void end(bool complete);

    bool running() const { return port_.is_open(); }
    const Frame& frame() const { return settings_.frame; }

  private:
    static bool stopped(void* ctx);
    static void note(void* ctx, JxNote note, int a, int b);
    SANE_Status fail(const char* what);
    SANE_Status next_line();
    void store_plane_row(const uint8_t* data);
    void make_line(const uint8_t* data);

    const std::atomic<bool>* stop_;
    ScanSettings settings_;
    ScannerPort port_;
    JxLink link_{};
    JxTransfer transfer_{};
    uint8_t gamma_[256] = {};
    std::vector<uint8_t> reply_;  // one line reply
    std::vector<uint8_t> planes_; // colour: the green and the red plane
    std::vector<uint8_t> line_;   // one line of the frame
    size_t line_pos_ = 0;         // bytes of line_ delivered
    size_t line_len_ = 0;         // bytes of line_ ready
    bool excess_ = false;         // the scanner sent more than it was asked for
};

// The clock of the protocol's wait limits, in milliseconds
// (PIXORA_TIME_SCALE=N runs it N times faster, for tests of the
// time-outs).
void ClockInit();
uint32_t ClockMs();
