// One open host serial device in raw mode with its input queue: the core
// under the comm API and SERSCAN's serial layer. Results are PIXSER_ codes
// or counts, as in pixplat/serial.h, which documents each operation.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <linux/serial.h>
#include <optional>
#include <span>

#include "comm/byte_queue.h"
#include "comm/unique_fd.h"
#include "pixplat/serial.h"

namespace pix {

class SerialPort {
  public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    bool is_open() const { return fd_.valid(); }
    // The host error of the last PIXSER_EFAIL.
    int last_errno() const { return errno_; }

    int open(const char* path, size_t queue_size);
    int close();

    int set_line(const PixSerialLine& line);
    int get_line(PixSerialLine& line);

    int input_waiting();
    int output_waiting();
    int read(std::span<uint8_t> out);
    int write(std::span<const uint8_t> in, unsigned timeout_ms);
    int wait_input(size_t count, unsigned timeout_ms);
    int drain(unsigned timeout_ms);
    int flush(int which);
    int line_errors(unsigned& flags);

  private:
    using Clock = std::chrono::steady_clock;

    // Moves what the device has received into the queue, until the device
    // has nothing more or the queue is full.
    int fill();
    // Bytes waiting: the queue and, once it is full, the host's buffer.
    int waiting();
    // Waits for the events on the device until the deadline. Returns 0 when
    // the time ran out, else 1 with the events that came in *revents.
    int poll_until(short events, Clock::time_point deadline, short* revents);

    int fail();    // PIXSER_EFAIL, keeping errno
    int gone();    // PIXSER_EGONE from now on
    int fail_io(); // gone() for the errors of a device that went away, else fail()

    UniqueFd fd_;
    std::optional<ByteQueue> queue_;
    bool gone_ = false;
    int errno_ = 0;
    // Line error counts at the last look, when the device keeps them.
    std::optional<serial_icounter_struct> counts_;
};

} // namespace pix
