// A pseudo-terminal pair for the serial tests: the port under test opens
// the slave side by its path, the test plays the device on the master.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

class PtyPair {
  public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        char name[128];
        if (ptsname_r(master_, name, sizeof name) != 0)
            return;
        slave_ = name;
        termios t{};
        if (tcgetattr(master_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(master_, TCSANOW, &t);
        }
    }
    ~PtyPair() { close_master(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && !slave_.empty(); }
    const std::string& slave() const { return slave_; }
    int master() const { return master_; }

    // The far end goes away: the slave side is hung up.
    void close_master() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    // The device sends bytes to the port.
    void send(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t r = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (r <= 0) {
                ADD_FAILURE() << "writing to the pty master failed";
                return;
            }
            done += static_cast<size_t>(r);
        }
    }
    void send(const std::string& text) { send(std::vector<uint8_t>(text.begin(), text.end())); }

    // What the port has sent, up to count bytes, waiting at most
    // timeout_ms for them.
    std::vector<uint8_t> receive(size_t count, int timeout_ms = 2000) {
        std::vector<uint8_t> got;
        while (got.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, timeout_ms) <= 0)
                break;
            uint8_t buf[4096];
            const size_t want = std::min(sizeof buf, count - got.size());
            const ssize_t r = ::read(master_, buf, want);
            if (r <= 0)
                break;
            got.insert(got.end(), buf, buf + r);
        }
        return got;
    }

    // The line settings of the slave side as the host holds them.
    termios slave_termios() const {
        termios t{};
        const int fd = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0) << "cannot open " << slave_;
        if (fd >= 0) {
            EXPECT_EQ(tcgetattr(fd, &t), 0);
            ::close(fd);
        }
        return t;
    }

  private:
    int master_ = -1;
    std::string slave_;
};

// Bytes 0, 1, 2 ... wrapping at 251, so that a shifted or repeated run
// shows.
inline std::vector<uint8_t> Pattern(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

// CPU time of the whole process, in milliseconds.
inline double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Wall-clock milliseconds.
inline double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}
