// A small stand-in for the scanner on a pseudo-terminal, for the tests
// that need a reply the real scanner (and its emulator) never gives: a
// size reply out of range, lines of 1 to 3 pixels, chosen line bytes. It
// acknowledges every command byte, answers "M" with its identification and
// a start command with its size reply, then sends one line per ACK.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "comm_pty.h"
#include "pixplat/user.h"

class FakeJx100 {
  public:
    // The data bytes of line y of a plane (0 the first plane sent), as
    // many as the line reply carries.
    using LineFn = std::function<std::vector<uint8_t>(int plane, int y)>;

    struct Script {
        std::string ident = std::string("S jx-100 V1.0B") + '\r' + '\n';
        uint16_t width = 0; // size reply
        uint16_t height = 0;
        int planes = 1;        // 3 for a colour scan
        LineFn line;           // null: lines of zeros
        size_t data_bytes = 0; // bytes of data in each line reply
        bool send_size = true; // false: the start command gets its ACKs only
    };

    explicit FakeJx100(Script script) : script_(std::move(script)) {
        thread_ = std::thread([this] { run(); });
    }
    ~FakeJx100() {
        stop_ = true;
        thread_.join();
    }
    FakeJx100(const FakeJx100&) = delete;
    FakeJx100& operator=(const FakeJx100&) = delete;

    bool ok() const { return pty_.ok(); }
    const std::string& device() const { return pty_.slave(); }

    // The commands received, in order.
    std::vector<std::string> commands() {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    // Line replies sent.
    int lines_sent() const { return lines_sent_; }
    // Whether the host had the keyboard and mouse enabled while it waited
    // for the ACK of a command byte.
    bool input_enabled_in_command() const { return input_enabled_in_command_; }
    // The line settings of the port when the first command came in.
    termios line_settings() {
        std::lock_guard lock(mutex_);
        return settings_;
    }

  private:
    static constexpr uint8_t kAck = 0x06;
    static constexpr uint8_t kCan = 0x18;

    // Whether the bytes so far make one whole command.
    static bool complete(const std::string& c) {
        if (c.empty())
            return false;
        switch (c[0]) {
        case 'M':
            return true;
        case 'A':
            return c.back() == ';';
        case 'B':
            if (c.size() >= 2 && c[1] == '0')
                return c.size() > 3 && c.back() == ';';
            return c.size() == 2;
        default:
            return c.size() == 2;
        }
    }

    void send(const std::vector<uint8_t>& bytes) { pty_.send(bytes); }

    void send_line() {
        const int per_plane = script_.height;
        const int plane = next_line_ / per_plane;
        const int y = next_line_ % per_plane;
        std::vector<uint8_t> reply = {0xA0, static_cast<uint8_t>(plane), static_cast<uint8_t>(y),
                                      0x55};
        std::vector<uint8_t> data =
            script_.line ? script_.line(plane, y) : std::vector<uint8_t>(script_.data_bytes, 0);
        data.resize(script_.data_bytes, 0);
        reply.insert(reply.end(), data.begin(), data.end());
        reply.push_back(0xEE);
        // Counted before it goes: the host may have it, and be done, before
        // this thread runs again.
        ++next_line_;
        ++lines_sent_;
        send(reply);
    }

    void on_byte(uint8_t b) {
        if (transferring_) {
            if (b == kAck) {
                if (next_line_ < script_.planes * script_.height)
                    send_line();
                return;
            }
            transferring_ = false;
            if (b == kCan) {
                send({kAck});
                return;
            }
            // A command byte: the host has given up this transfer.
        }
        if (command_.empty() && commands().empty()) {
            std::lock_guard lock(mutex_);
            tcgetattr(pty_.master(), &settings_);
        }
        if (b == kCan) {
            // The second CAN that ends a black-and-white transfer.
            send({kAck});
            return;
        }
        // The host is waiting for this byte's ACK.
        if (IsHardwareInputEnabled())
            input_enabled_in_command_ = true;
        command_ += static_cast<char>(b);
        // A whole command is noted before its last ACK, for the same reason.
        const bool whole = complete(command_);
        if (whole) {
            std::lock_guard lock(mutex_);
            commands_.push_back(command_);
        }
        send({kAck});
        if (!whole)
            return;
        if (command_ == "M") {
            send(std::vector<uint8_t>(script_.ident.begin(), script_.ident.end()));
        } else if (command_[0] == 's') {
            const uint16_t w = script_.width;
            const uint16_t h = script_.height;
            if (script_.send_size)
                send({static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                      static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)});
            transferring_ = true;
            next_line_ = 0;
        }
        command_.clear();
    }

    void run() {
        while (!stop_) {
            pollfd p{pty_.master(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            uint8_t buf[256];
            const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
            if (n <= 0) {
                // The port is closed on the host side until it opens again.
                ::usleep(5000);
                continue;
            }
            for (ssize_t i = 0; i < n; ++i)
                on_byte(buf[i]);
        }
    }

    Script script_;
    PtyPair pty_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> commands_;
    termios settings_{};
    std::string command_;
    bool transferring_ = false;
    int next_line_ = 0;
    std::atomic<int> lines_sent_{0};
    std::atomic<bool> input_enabled_in_command_{false};
};
