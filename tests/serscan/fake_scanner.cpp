/*
 * Plays the scanner's end of a serial line on a pseudo-terminal, from a thread of its own. The
 * constructor opens both sides and starts the thread; run() hands each byte that arrives to
 * handle(), which records it and sends the reply. The mutex guards only the record of received
 * bytes, the stop flag and line counter are atomic, and the other transfer state is touched by the
 * thread alone.
 */
#include "fake_scanner.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint8_t kAck = 0x06;
constexpr uint8_t kCan = 0x18;

} // namespace

FakeScanner::FakeScanner(Script script) : script_(script) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return;
    char name[PATH_MAX];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
        close(master_);
        master_ = -1;
        return;
    }
    slave_path_ = name;
    // Our own descriptor of the slave side keeps the line up between the
    // host's open and close, and puts it in raw mode from the start.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios t{};
    if (slave_ < 0 || tcgetattr(slave_, &t) != 0) {
        close(master_);
        master_ = -1;
        return;
    }
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    // Started last, when the descriptors and path are set; after a failure above there is no
    // thread and ok() is false.
    thread_ = std::thread([this] { run(); });
}

FakeScanner::~FakeScanner() {
    // The thread uses both descriptors' line, so it is joined before they are closed.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
}

std::vector<uint8_t> FakeScanner::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

bool FakeScanner::wait_last(uint8_t b, int timeout_ms) {
    // Looks before it checks the time, so a timeout of 0 still looks once.
    for (int waited = 0;; waited += 5) {
        {
            std::lock_guard lock(mutex_);
            if (!received_.empty() && received_.back() == b)
                return true;
        }
        if (waited >= timeout_ms)
            return false;
        usleep(5000);
    }
}

void FakeScanner::send(const std::vector<uint8_t>& bytes) {
    // One write, so that the whole burst arrives together.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void FakeScanner::handle(uint8_t b) {
    {
        std::lock_guard lock(mutex_);
        received_.push_back(b);
    }
    const uint8_t prev = previous_;
    previous_ = b;
    // A line reply is four header bytes, the data and a closing zero: 800 data bytes make 805.
    // ACKs after the last line get no answer.
    if (in_transfer_ && b == kAck) {
        const int n = lines_sent_;
        if (n >= script_.height * script_.planes)
            return;
        std::vector<uint8_t> reply = {'L', 'x', static_cast<uint8_t>(n), 0};
        for (size_t i = 0; i < script_.data_bytes; ++i)
            reply.push_back(DataByte(n, i));
        reply.push_back(0);
        if (n + 1 == script_.surplus_line)
            reply.insert(reply.end(), script_.surplus, 'X');
        // Counted before sending, so a host that has the line never finds it missing from
        // lines_sent().
        lines_sent_ = n + 1;
        send(reply);
        return;
    }
    if (b == kCan) {
        in_transfer_ = false;
        if (script_.can_tail > 0)
            send(std::vector<uint8_t>(script_.can_tail, 'X'));
        std::this_thread::sleep_for(std::chrono::milliseconds(script_.can_answer_ms));
    }
    std::vector<uint8_t> reply = {kAck};
    if (b == 'M') {
        const std::string id = "S jx-100 V1.0B";
        reply.insert(reply.end(), id.begin(), id.end());
        // One ACK and a 16-byte field; the 14 characters are padded with two zeros.
        reply.resize(1 + 16, 0);
    } else if (prev == 's' && (b == '0' || b == '1')) {
        // Low byte first: 901 goes out as 0x85, 0x03.
        reply.push_back(static_cast<uint8_t>(script_.width));
        reply.push_back(static_cast<uint8_t>(script_.width >> 8));
        reply.push_back(static_cast<uint8_t>(script_.height));
        reply.push_back(static_cast<uint8_t>(script_.height >> 8));
        in_transfer_ = true;
    }
    send(reply);
}

void FakeScanner::run() {
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        // The 20 ms limit lets an idle thread notice stop_.
        if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        uint8_t buf[256];
        const ssize_t n = read(master_, buf, sizeof buf);
        for (ssize_t i = 0; i < n; ++i)
            handle(buf[i]);
    }
}
