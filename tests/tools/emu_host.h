// The host's end of the line in the emulator tests: the slave side of the
// emulator's pseudo-terminal in raw mode, with the handshakes the drivers
// use spelled out.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kCan = 0x18;

using Bytes = std::vector<uint8_t>;

class Host {
  public:
    explicit Host(const std::string& path) : path_(path) { reopen(); }
    ~Host() { close(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Opens the port as the platform does: raw, no controlling terminal,
    // what was waiting before thrown away.
    void reopen() {
        close();
        fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return;
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        tcsetattr(fd_, TCSANOW, &t);
        tcflush(fd_, TCIFLUSH);
    }

    bool write(const Bytes& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t r = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (r > 0) {
                done += static_cast<size_t>(r);
                continue;
            }
            if (r < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        return true;
    }
    bool write(uint8_t b) { return write(Bytes{b}); }
    bool write(const std::string& text) { return write(Bytes(text.begin(), text.end())); }

    // Up to count bytes, waiting at most timeout_ms in all.
    Bytes read(size_t count, int timeout_ms = 10000) {
        Bytes got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (got.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            uint8_t buf[4096];
            const size_t want = std::min(sizeof buf, count - got.size());
            const ssize_t r = ::read(fd_, buf, want);
            if (r > 0)
                got.insert(got.end(), buf, buf + r);
            else if (r == 0 || (errno != EAGAIN && errno != EINTR))
                break;
        }
        return got;
    }
    // Whatever arrives until the line has been quiet for quiet_ms.
    Bytes drain(int quiet_ms = 150) {
        Bytes got;
        for (;;) {
            Bytes more = read(65536, quiet_ms);
            if (more.empty())
                return got;
            got.insert(got.end(), more.begin(), more.end());
        }
    }

    // The acknowledged send: each byte, then wait for its answer. Returns
    // the answers (fewer than the bytes when one did not come, and it
    // stops at the first answer other than ACK).
    Bytes command(const std::string& text, int timeout_ms = 10000) {
        Bytes answers;
        for (char c : text) {
            if (!write(static_cast<uint8_t>(c)))
                break;
            const Bytes a = read(1, timeout_ms);
            if (a.empty())
                break;
            answers.push_back(a[0]);
            if (a[0] != kAck)
                break;
        }
        return answers;
    }
    // True when every byte of the command was answered with ACK.
    bool send(const std::string& text) { return command(text) == Bytes(text.size(), kAck); }

    struct Size {
        unsigned width = 0;
        unsigned height = 0;
    };
    // Sends the commands, then the start command, and reads the size reply.
    std::optional<Size> start(const std::vector<std::string>& setup, const std::string& go) {
        for (const std::string& c : setup)
            if (!send(c))
                return std::nullopt;
        if (!send(go))
            return std::nullopt;
        const Bytes s = read(4);
        if (s.size() != 4)
            return std::nullopt;
        return Size{static_cast<unsigned>(s[0] | s[1] << 8),
                    static_cast<unsigned>(s[2] | s[3] << 8)};
    }
    // Asks for count line replies of length bytes each, one ACK per line.
    std::vector<Bytes> lines(size_t count, size_t length) {
        std::vector<Bytes> out;
        for (size_t i = 0; i < count; ++i) {
            write(kAck);
            Bytes l = read(length);
            if (l.size() != length)
                break;
            out.push_back(std::move(l));
        }
        return out;
    }

    // The line's speed as the slave side holds it.
    speed_t speed() const {
        termios t{};
        tcgetattr(fd_, &t);
        return cfgetospeed(&t);
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::string path_;
    int fd_ = -1;
};
