/*
 * Plays the far end of a serial line over a pseudo-terminal. A constructor opens the line and
 * starts a thread, which polls the master side and hands each byte received to answer(); that
 * takes a reply from the input or from a SeedScanner and writes it back. with_peer() picks between
 * the two and keeps the peer alive just as long as the body runs.
 */
#include "reply_peer.h"
#include "seed_scanner.h"
#include "workdir.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace fuzz {

ReplyPeer::ReplyPeer(const uint8_t* replies, size_t size, AtEnd at_end)
    : replies_(replies), size_(size), at_end_(at_end) {
    open_line();
}

ReplyPeer::ReplyPeer(SeedScanner* scanner, std::vector<uint8_t>* record)
    : replies_(nullptr), size_(0), scanner_(scanner), record_(record) {
    open_line();
}

void ReplyPeer::open_line() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return;
    const char* name = grantpt(master_) == 0 && unlockpt(master_) == 0 ? ptsname(master_) : nullptr;
    if (name != nullptr)
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Reached by a failed grantpt, unlockpt or ptsname as well as a failed open. The -1 in master_
    // is what makes ok() false, and no thread is started.
    if (slave_ < 0) {
        close(master_);
        master_ = -1;
        return;
    }
    // Without raw mode the terminal would echo replies back to the master, where they would count
    // as bytes from the program, and would translate some control characters.
    termios t;
    if (tcgetattr(slave_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
    device_ = name;
    thread_ = std::thread([this] { run(); });
}

ReplyPeer::~ReplyPeer() {
    // The thread uses and may close both descriptors, so it is joined before they are looked at
    // here.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
}

bool ReplyPeer::next_reply(std::vector<uint8_t>* reply) {
    reply->clear();
    if (next_ >= size_)
        return false;
    for (;;) {
        // A length beyond the end of the input is cut: 10 with 3 bytes left gives 3. A length of 0
        // is a valid empty reply.
        const size_t n = std::min<size_t>(replies_[next_], size_ - next_ - 1);
        const bool goes_on = replies_[next_] == 255;
        reply->insert(reply->end(), replies_ + next_ + 1, replies_ + next_ + 1 + n);
        next_ += 1 + n;
        if (!goes_on || next_ >= size_)
            return true;
    }
}

void ReplyPeer::answer(uint8_t byte) {
    std::vector<uint8_t> reply;
    if (scanner_ != nullptr) {
        reply = scanner_->answer(byte);
        size_t at = 0;
        // A 255 must be followed by another chunk, so 300 bytes are stored as 255 and 45, and
        // exactly 255 as 255 and 0.
        for (; reply.size() - at >= 255; at += 255) {
            record_->push_back(255);
            record_->insert(record_->end(), reply.begin() + at, reply.begin() + at + 255);
        }
        record_->push_back(static_cast<uint8_t>(reply.size() - at));
        record_->insert(record_->end(), reply.begin() + at, reply.end());
    } else if (!next_reply(&reply)) {
        if (at_end_ == AtEnd::HangUp) {
            close(slave_);
            slave_ = -1;
            close(master_);
            master_ = -1;
            hung_up_ = true;
        }
        silent_ = true;
        return;
    }
    for (size_t done = 0; done < reply.size();) {
        const ssize_t w = write(master_, reply.data() + done, reply.size() - done);
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
}

void ReplyPeer::run() {
    while (!stop_ && !hung_up_) {
        pollfd p{master_, POLLIN, 0};
        // The 2 ms limit lets the loop notice stop_ on an idle line.
        if (poll(&p, 1, 2) <= 0 || (p.revents & POLLIN) == 0)
            continue;
        uint8_t got[256];
        const ssize_t n = read(master_, got, sizeof got);
        for (ssize_t i = 0; i < n && !silent_; ++i)
            answer(got[i]);
    }
}

void with_peer(const uint8_t* data, size_t size, size_t head, ReplyPeer::AtEnd at_end,
               const std::function<void(const std::string& device)>& body) {
    const char* seed_file = std::getenv("PIXORA_FUZZ_SEED");
    if (seed_file == nullptr || *seed_file == '\0') {
        ReplyPeer peer(data + head, size - head, at_end);
        if (peer.ok())
            body(peer.device());
        return;
    }
    SeedScanner scanner;
    std::vector<uint8_t> seed(data, data + head);
    {
        ReplyPeer peer(&scanner, &seed);
        if (!peer.ok())
            std::abort();
        body(peer.device());
    }
    if (!write_file(seed_file, seed.data(), seed.size()))
        std::abort();
}

} // namespace fuzz
