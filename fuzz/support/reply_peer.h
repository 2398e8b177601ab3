// The scanner's side of a serial line, played from a fuzzer's input: a
// pseudo-terminal whose slave the program under test opens as its port,
// and a thread that answers every byte the program sends with the next
// reply of the input.
//
// The replies are chunks: a length byte N and N bytes; a length of 255
// means the reply goes on with the next chunk, so that a reply can be
// longer. When the replies run out the peer either falls silent (the
// program's time-outs run) or hangs up.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fuzz {

class SeedScanner;

class ReplyPeer {
  public:
    enum class AtEnd { Silence, HangUp };

    ReplyPeer(const uint8_t* replies, size_t size, AtEnd at_end);
    // Answers as the scanner does instead, and keeps the answers, in the
    // reply format, in *record.
    ReplyPeer(SeedScanner* scanner, std::vector<uint8_t>* record);
    ~ReplyPeer();
    ReplyPeer(const ReplyPeer&) = delete;
    ReplyPeer& operator=(const ReplyPeer&) = delete;

    // False when no pseudo-terminal could be made.
    bool ok() const { return master_ >= 0; }
    // The slave's path, for PIXORA_COM1.
    const std::string& device() const { return device_; }

  private:
    void open_line();
    void run();
    // Sends the reply to one byte from the program.
    void answer(uint8_t byte);
    // The next reply, or false when there are none left.
    bool next_reply(std::vector<uint8_t>* reply);

    const uint8_t* replies_;
    size_t size_;
    size_t next_ = 0;
    AtEnd at_end_ = AtEnd::Silence;
    SeedScanner* scanner_ = nullptr;
    std::vector<uint8_t>* record_ = nullptr;
    bool silent_ = false;
    bool hung_up_ = false;
    int master_ = -1;
    int slave_ = -1; // held open, so that the line stays up between the program's opens
    std::string device_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs body(device) with a peer on the line of that device: the peer plays
// the input's replies (everything after its first head bytes). When
// PIXORA_FUZZ_SEED names a file, the peer is a SeedScanner instead and the
// file receives the head bytes and the session's answers: a seed.
void with_peer(const uint8_t* data, size_t size, size_t head, ReplyPeer::AtEnd at_end,
               const std::function<void(const std::string& device)>& body);

} // namespace fuzz
