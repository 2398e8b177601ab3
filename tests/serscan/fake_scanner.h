// A scanner stand-in on a pseudo-terminal for the replies the scanner and
// its emulator never give: a size reply beyond what the bed allows,
// surplus bytes in the same burst as a line reply, and a CAN answered
// late. It acknowledges every byte, answers "M" with a good
// identification and a start command with the size reply it was given,
// then sends one line reply per ACK.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeScanner {
  public:
    struct Script {
        uint16_t width = 0; // the size reply
        uint16_t height = 0;
        int planes = 1;        // line replies per row: 3 for colour
        size_t data_bytes = 0; // data bytes in each line reply
        int surplus_line = 0;  // line reply (from 1) followed by surplus bytes; 0 none
        size_t surplus = 0;    // how many
        // A CAN is followed at once by this many bytes of a line reply
        // ('X', the rest of a line on its way), and its ACK comes this
        // many milliseconds later; the bytes after the CAN are handled
        // only then.
        size_t can_tail = 0;
        int can_answer_ms = 0;
    };

    explicit FakeScanner(Script script);
    ~FakeScanner();
    FakeScanner(const FakeScanner&) = delete;
    FakeScanner& operator=(const FakeScanner&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& device() const { return slave_path_; }

    // Data byte i of line reply n (from 0, across the planes).
    static uint8_t DataByte(int n, size_t i) { return static_cast<uint8_t>(n * 31 + i * 7); }

    // Every byte received from the host so far.
    std::vector<uint8_t> received();
    // Waits at most timeout_ms for the last byte received to be b.
    bool wait_last(uint8_t b, int timeout_ms = 5000);
    int lines_sent() const { return lines_sent_; }

  private:
    void run();
    void handle(uint8_t b);
    void send(const std::vector<uint8_t>& bytes);

    Script script_;
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<uint8_t> received_;
    std::atomic<int> lines_sent_{0};
    bool in_transfer_ = false;
    uint8_t previous_ = 0;
};
