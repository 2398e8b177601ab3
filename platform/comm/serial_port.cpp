#include "comm/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "comm/serial_line.h"

namespace pix {

namespace {

// While the input queue is full the device stays readable, so a wait for
// more input cannot sleep on it; it sleeps this long between looks.
constexpr auto kFullQueueNap = std::chrono::milliseconds(1);
// Step of the wait for output to leave the device.
constexpr auto kDrainNap = std::chrono::milliseconds(2);

int clamp_count(size_t n) {
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// Milliseconds to a deadline for poll, rounded up so that a wait never
// ends a little early and comes back for a zero-length poll.
int ms_until(std::chrono::steady_clock::time_point deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

int tcsetattr_retry(int fd, const termios& t) {
    for (;;) {
        if (tcsetattr(fd, TCSANOW, &t) == 0)
            return 0;
        // Interrupted by a signal before the change: make it again.
        if (errno != EINTR)
            return -1;
    }
}

} // namespace

int SerialPort::fail() {
    errno_ = errno;
    return PIXSER_EFAIL;
}

int SerialPort::gone() {
    gone_ = true;
    return PIXSER_EGONE;
}

int SerialPort::fail_io() {
    // EIO: the tty was hung up (the far end of a pseudo-terminal closed, a
    // USB adapter unplugged) or the UART reports a fault. ENXIO, ENODEV:
    // the device behind the node is no longer there.
    if (errno == EIO || errno == ENXIO || errno == ENODEV)
        return gone();
    return fail();
}

int SerialPort::open(const char* path, size_t queue_size) {
    if (is_open())
        return PIXSER_EARG;
    if (path == nullptr || *path == '\0')
        return PIXSER_EARG;
    if (queue_size < PIXSER_QUEUE_MIN || queue_size > PIXSER_QUEUE_MAX)
        return PIXSER_EARG;
    std::optional<ByteQueue> queue;
    try {
        queue.emplace(queue_size);
    } catch (const std::bad_alloc&) {
        return PIXSER_EMEM;
    }

    UniqueFd fd;
    for (;;) {
        // O_NONBLOCK: do not wait for a carrier that a scanner never
        // raises; every later read and write is non-blocking as well.
        fd.reset(::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (fd.valid())
            break;
        // Interrupted by a signal before the device was open: try again.
        if (errno != EINTR)
            return fail();
    }

    termios t{};
    if (tcgetattr(fd.get(), &t) != 0) {
        // ENOTTY: a file or device that is not a terminal line.
        if (errno == ENOTTY) {
            errno_ = ENOTTY;
            return PIXSER_ESUPP;
        }
        return fail();
    }
    make_raw(t);
    if (tcsetattr_retry(fd.get(), t) != 0)
        return fail();
    // Bytes the device took in before it was ours belong to nobody.
    if (tcflush(fd.get(), TCIFLUSH) != 0)
        return fail();

    serial_icounter_struct counts{};
    // Pseudo-terminals (ENOTTY) and some adapters (EINVAL) keep no error
    // counts; such a device reports no line errors.
    if (ioctl(fd.get(), TIOCGICOUNT, &counts) == 0)
        counts_ = counts;
    else
        counts_.reset();

    fd_ = std::move(fd);
    queue_ = std::move(queue);
    gone_ = false;
    errno_ = 0;
    return PIXSER_OK;
}

int SerialPort::close() {
    if (!is_open())
        return PIXSER_EARG;
    queue_.reset();
    counts_.reset();
    gone_ = false;
    const int fd = fd_.release();
    // The descriptor is released even when close reports an error (EINTR
    // included), so it is never closed twice. EIO: the device failed while
    // its last output went out.
    if (::close(fd) != 0)
        return fail();
    return PIXSER_OK;
}

int SerialPort::set_line(const PixSerialLine& line) {
    if (!is_open())
        return PIXSER_EARG;
    if (gone_)
        return PIXSER_EGONE;
    const int checked = check_line(line);
    if (checked != PIXSER_OK)
        return checked;
    termios before{};
    if (tcgetattr(fd_.get(), &before) != 0)
        return fail_io();
    termios t = before;
    make_raw(t);
    apply_line(line, *speed_for_baud(line.baud), t);
    if (tcsetattr_retry(fd_.get(), t) != 0) {
        // EINVAL: the driver refuses the speed or the character format.
        if (errno == EINVAL) {
            errno_ = EINVAL;
            return PIXSER_ESUPP;
        }
        return fail_io();
    }
    termios now{};
    if (tcgetattr(fd_.get(), &now) != 0)
        return fail_io();
    if (!line_taken(line, now)) {
        // The device took only part of the change: put back the line it
        // had. Should that fail as well, the caller still learns that the
        // line was refused.
        tcsetattr_retry(fd_.get(), before);
        errno_ = EINVAL;
        return PIXSER_ESUPP;
    }
    return PIXSER_OK;
}

int SerialPort::get_line(PixSerialLine& line) {
    line = PixSerialLine{};
    if (!is_open())
        return PIXSER_EARG;
    if (gone_)
        return PIXSER_EGONE;
    termios t{};
    if (tcgetattr(fd_.get(), &t) != 0)
        return fail_io();
    line = line_of(t);
    return PIXSER_OK;
}

int SerialPort::fill() {
    if (gone_)
        return PIXSER_EGONE;
    while (!queue_->full()) {
        const std::span<uint8_t> room = queue_->free_span();
        const ssize_t got = ::read(fd_.get(), room.data(), room.size());
        if (got > 0) {
            queue_->commit(static_cast<size_t>(got));
            continue;
        }
        // A raw line that needs one byte per read gives 0 only once it has
        // been hung up.
        if (got == 0)
            return gone();
        // Interrupted by a signal before any byte moved.
        if (errno == EINTR)
            continue;
        // Nothing more has arrived.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return PIXSER_OK;
        return fail_io();
    }
    return PIXSER_OK;
}

int SerialPort::waiting() {
    size_t n = queue_->size();
    if (queue_->full()) {
        int held = 0;
        if (ioctl(fd_.get(), FIONREAD, &held) != 0)
            return fail_io();
        if (held > 0)
            n += static_cast<size_t>(held);
    }
    return clamp_count(n);
}

int SerialPort::input_waiting() {
    if (!is_open())
        return PIXSER_EARG;
    const int filled = fill();
    if (filled != PIXSER_OK)
        return filled;
    return waiting();
}

int SerialPort::output_waiting() {
    if (!is_open())
        return PIXSER_EARG;
    if (gone_)
        return PIXSER_EGONE;
    int unsent = 0;
    if (ioctl(fd_.get(), TIOCOUTQ, &unsent) != 0) {
        // ENOTTY, EINVAL: the device keeps no count of unsent bytes, or
        // sends at once (a pseudo-terminal passes output straight on).
        if (errno == ENOTTY || errno == EINVAL)
            return 0;
        return fail_io();
    }
    return unsent > 0 ? unsent : 0;
}

int SerialPort::read(std::span<uint8_t> out) {
    if (!is_open())
        return PIXSER_EARG;
    size_t got = queue_->take(out);
    // Anything newer than the queue is still with the host.
    while (got < out.size() && !gone_) {
        const ssize_t r = ::read(fd_.get(), out.data() + got, out.size() - got);
        if (r > 0) {
            got += static_cast<size_t>(r);
            continue;
        }
        if (r == 0) {
            gone(); // hung up; the bytes read so far still count
            break;
        }
        // Interrupted by a signal before any byte moved.
        if (errno == EINTR)
            continue;
        // Nothing more has arrived.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        const int err = fail_io();
        if (got == 0)
            return err;
        break; // the error comes back on the next call
    }
    if (got == 0 && gone_)
        return PIXSER_EGONE;
    return clamp_count(got);
}

int SerialPort::poll_until(short events, Clock::time_point deadline, short* revents) {
    *revents = 0;
    for (;;) {
        pollfd p{fd_.get(), events, 0};
        const int r = ::poll(&p, 1, ms_until(deadline));
        if (r > 0) {
            *revents = p.revents;
            return 1;
        }
        if (r == 0)
            return 0;
        // Interrupted by a signal: wait on for the rest of the time.
        if (errno == EINTR)
            continue;
        return fail();
    }
}

int SerialPort::write(std::span<const uint8_t> in, unsigned timeout_ms) {
    if (!is_open())
        return PIXSER_EARG;
    if (gone_)
        return PIXSER_EGONE;
    size_t done = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (done < in.size()) {
        const ssize_t r = ::write(fd_.get(), in.data() + done, in.size() - done);
        if (r > 0) {
            done += static_cast<size_t>(r);
            deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue; // interrupted by a signal before any byte moved
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int err = fail_io();
            if (done == 0)
                return err;
            break; // the error comes back on the next call
        }
        // EAGAIN: the device's buffer is full (or held by flow control):
        // wait until it takes bytes again.
        if (Clock::now() >= deadline)
            break;
        short revents = 0;
        const int ready = poll_until(POLLOUT, deadline, &revents);
        if (ready < 0)
            return done == 0 ? ready : clamp_count(done);
        if (ready == 0)
            break;
        // POLLHUP, POLLERR: the next write reports what went wrong.
    }
    return clamp_count(done);
}

int SerialPort::wait_input(size_t count, unsigned timeout_ms) {
    if (!is_open())
        return PIXSER_EARG;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const int filled = fill();
        if (filled != PIXSER_OK)
            return filled;
        const int n = waiting();
        if (n < 0 || static_cast<size_t>(n) >= count)
            return n;
        if (Clock::now() >= deadline)
            return n;
        if (queue_->full()) {
            std::this_thread::sleep_for(
                std::min<Clock::duration>(kFullQueueNap, deadline - Clock::now()));
            continue;
        }
        short revents = 0;
        const int ready = poll_until(POLLIN, deadline, &revents);
        if (ready < 0)
            return ready;
        if (ready == 0)
            continue; // the time is up; report what is there
        if (revents & POLLNVAL) {
            errno = EBADF;
            return fail();
        }
        if (revents & (POLLHUP | POLLERR)) {
            // Readable data comes first; a device that reports a hang-up
            // or an error with nothing to read has gone, and would wake
            // every poll at once.
            const size_t before = queue_->size();
            const int again = fill();
            if (again != PIXSER_OK)
                return again;
            if (queue_->size() == before)
                return gone();
        }
    }
}

int SerialPort::drain(unsigned timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const int unsent = output_waiting();
        if (unsent <= 0)
            return unsent;
        const auto now = Clock::now();
        if (now >= deadline)
            return unsent;
        std::this_thread::sleep_for(std::min<Clock::duration>(kDrainNap, deadline - now));
    }
}

int SerialPort::flush(int which) {
    if (!is_open())
        return PIXSER_EARG;
    int queue_selector = 0;
    switch (which) {
    case PIXSER_FLUSH_INPUT:
        queue_selector = TCIFLUSH;
        break;
    case PIXSER_FLUSH_OUTPUT:
        queue_selector = TCOFLUSH;
        break;
    case PIXSER_FLUSH_BOTH:
        queue_selector = TCIOFLUSH;
        break;
    default:
        return PIXSER_EARG;
    }
    if (gone_)
        return PIXSER_EGONE;
    if (which & PIXSER_FLUSH_INPUT)
        queue_->clear();
    if (tcflush(fd_.get(), queue_selector) != 0)
        return fail_io();
    return PIXSER_OK;
}

int SerialPort::line_errors(unsigned& flags) {
    flags = 0;
    if (!is_open())
        return PIXSER_EARG;
    if (gone_)
        return PIXSER_EGONE;
    if (!counts_)
        return PIXSER_OK;
    serial_icounter_struct now{};
    if (ioctl(fd_.get(), TIOCGICOUNT, &now) != 0)
        return fail_io();
    const serial_icounter_struct& was = *counts_;
    if (now.overrun != was.overrun)
        flags |= PIXSER_LERR_OVERRUN;
    if (now.parity != was.parity)
        flags |= PIXSER_LERR_PARITY;
    if (now.frame != was.frame)
        flags |= PIXSER_LERR_FRAME;
    if (now.brk != was.brk)
        flags |= PIXSER_LERR_BREAK;
    if (now.buf_overrun != was.buf_overrun)
        flags |= PIXSER_LERR_BUFFER;
    counts_ = now;
    return PIXSER_OK;
}

} // namespace pix
