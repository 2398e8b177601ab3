#include "session.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/uio.h>
#include <unistd.h>

namespace jx100 {

namespace {

// Bits on the line per byte: start bit, 8 data bits, 2 stop bits.
constexpr double kBitsPerByte = 11.0;
// After an idle spell the pacer lets this much time's worth go out at once.
constexpr auto kBurst = std::chrono::milliseconds(2);
// Shortest sleep between paced writes.
constexpr auto kMinPacedWait = std::chrono::milliseconds(1);
// Output held back for a host that sends faster than the answers go out.
constexpr size_t kMaxQueued = 1 << 20;
// Entries gathered into one write.
constexpr int kMaxGather = 64;
// With --exit-after: the host has been quiet this long after the last
// transfer, and what was sent has been read (or this much longer passed).
constexpr auto kQuietBeforeExit = std::chrono::milliseconds(200);
constexpr auto kUnreadGrace = std::chrono::seconds(2);
constexpr auto kLingerLimit = std::chrono::seconds(10);

volatile std::sig_atomic_t g_stop_signal = 0;

void on_stop_signal(int sig) {
    g_stop_signal = sig;
}

timespec to_timespec(std::chrono::nanoseconds d) {
    if (d < std::chrono::nanoseconds::zero())
        d = std::chrono::nanoseconds::zero();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(d.count() / 1000000000);
    ts.tv_nsec = static_cast<long>(d.count() % 1000000000);
    return ts;
}

} // namespace

size_t Pacer::allowance(Clock::time_point now) {
    if (!paced())
        return SIZE_MAX;
    if (now < next_)
        return 0;
    if (now - next_ > kBurst)
        next_ = now - kBurst;
    const double seconds = std::chrono::duration<double>(now - next_).count();
    return 1 + static_cast<size_t>(seconds * rate_);
}

void Pacer::sent(size_t n) {
    if (!paced() || n == 0)
        return;
    next_ += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(n) / rate_));
}

void prepare_signals() {
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    sigprocmask(SIG_BLOCK, &block, nullptr);
}

Session::Session(Pty& pty, Scanner& scanner, const Options& options, Transcript& log)
    : pty_(pty), scanner_(scanner), options_(options), log_(log) {
    pacer_.set_rate(byte_rate(9600));
}

double Session::byte_rate(uint32_t baud) const {
    return options_.pace > 0.0 ? static_cast<double>(baud) / kBitsPerByte * options_.pace : 0.0;
}

LinkState Session::link_state() const {
    LinkState s;
    s.awaited_pending = waited_entries_ > 0;
    s.line_pending = line_entries_ > 0;
    return s;
}

void Session::push(Output&& o) {
    if (queued_bytes_ + o.bytes.size() > kMaxQueued) {
        if (!overflow_noted_)
            log_.line("PROTO the host sends faster than the answers go out: answers dropped");
        overflow_noted_ = true;
        return;
    }
    overflow_noted_ = false;
    queued_bytes_ += o.bytes.size();
    waited_entries_ += o.host_waits ? 1 : 0;
    line_entries_ += o.kind == Output::Kind::Line ? 1 : 0;
    queue_.push_back(Pending{std::move(o), 0});
}

void Session::forget(const Pending& p) {
    queued_bytes_ -= p.out.bytes.size() - p.sent;
    waited_entries_ -= p.out.host_waits ? 1 : 0;
    line_entries_ -= p.out.kind == Output::Kind::Line ? 1 : 0;
}

void Session::apply(Effects&& fx) {
    if (fx.drop_all || fx.hang_up) {
        queue_.clear();
        queued_bytes_ = 0;
        waited_entries_ = 0;
        line_entries_ = 0;
    } else if (fx.drop_lines) {
        for (auto it = queue_.begin(); it != queue_.end();) {
            const Output::Kind k = it->out.kind;
            if (k == Output::Kind::Line || k == Output::Kind::Extra) {
                forget(*it);
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (fx.hang_up) {
        pty_.hang_up();
        hung_up_ = true;
        return;
    }
    for (Output& o : fx.out)
        push(std::move(o));
}

void Session::read_host() {
    // One read a round, so that a host that never stops sending still
    // gets its answers between reads.
    uint8_t buf[4096];
    ssize_t n = 0;
    do {
        n = ::read(pty_.master(), buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    // n < 0: EAGAIN, nothing after all; EIO cannot happen while our own
    // slave descriptor is open.
    if (n <= 0)
        return;
    last_host_byte_ = Clock::now();
    for (ssize_t i = 0; i < n && !hung_up_; ++i)
        apply(scanner_.receive(buf[i], link_state()));
}

void Session::write_due(bool* blocked) {
    *blocked = false;
    while (!queue_.empty() && !hung_up_) {
        size_t allowed = pacer_.allowance(Clock::now());
        if (allowed == 0)
            return;
        // One write for as many entries as may go, up to a speed change
        // (the rest must go at the new rate) or a line reply's end (a line
        // asked for early follows it).
        iovec iov[kMaxGather];
        int count = 0;
        for (const Pending& p : queue_) {
            if (count == kMaxGather || allowed == 0)
                break;
            const size_t n = std::min(p.out.bytes.size() - p.sent, allowed);
            iov[count].iov_base = const_cast<uint8_t*>(p.out.bytes.data() + p.sent);
            iov[count].iov_len = n;
            ++count;
            allowed -= n;
            if (p.out.baud_after != 0 || p.out.kind == Output::Kind::Line)
                break;
        }
        const ssize_t w = ::writev(pty_.master(), iov, count);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            // EAGAIN: the host's input buffer is full; wait until it reads.
            *blocked = true;
            return;
        }
        pacer_.sent(static_cast<size_t>(w));
        size_t done = static_cast<size_t>(w);
        // Retire what went out; an entry is done once all its bytes are.
        while (!queue_.empty()) {
            Pending& p = queue_.front();
            if (done == 0 && p.sent < p.out.bytes.size())
                break;
            const size_t take = std::min(done, p.out.bytes.size() - p.sent);
            p.sent += take;
            queued_bytes_ -= take;
            done -= take;
            if (p.sent < p.out.bytes.size())
                break;
            forget(p);
            const Output finished = std::move(p.out);
            queue_.pop_front();
            if (finished.baud_after != 0) {
                pty_.set_baud(finished.baud_after);
                pacer_.set_rate(byte_rate(finished.baud_after));
                log_.line("SPEED " + std::to_string(finished.baud_after));
            }
            if (finished.kind == Output::Kind::Line)
                apply(scanner_.line_sent());
        }
    }
}

bool Session::exit_due(Clock::time_point now) {
    if (options_.exit_after == 0 || scanner_.transfers_ended() < options_.exit_after)
        return false;
    if (!ending_) {
        ending_ = true;
        ended_at_ = now;
    }
    if (now - ended_at_ >= kLingerLimit)
        return true;
    if (!queue_.empty())
        return false;
    if (now - last_host_byte_ < kQuietBeforeExit || now - ended_at_ < kQuietBeforeExit)
        return false;
    return pty_.unread_by_host() == 0 || now - ended_at_ >= kUnreadGrace;
}

void Session::run() {
    sigset_t waiting_mask;
    sigprocmask(SIG_SETMASK, nullptr, &waiting_mask);
    sigdelset(&waiting_mask, SIGINT);
    sigdelset(&waiting_mask, SIGTERM);
    sigdelset(&waiting_mask, SIGHUP);

    bool blocked = false;
    std::string reason;
    while (reason.empty()) {
        const Clock::time_point now = Clock::now();
        if (g_stop_signal != 0) {
            reason = "signal " + std::to_string(static_cast<int>(g_stop_signal));
        } else if (hung_up_) {
            reason = "the line was hung up";
        } else if (exit_due(now)) {
            reason = "after " + std::to_string(scanner_.transfers_ended()) + " transfers";
        }
        if (!reason.empty())
            break;

        short events = POLLIN;
        std::chrono::nanoseconds wait = std::chrono::nanoseconds::max();
        if (!queue_.empty()) {
            if (blocked)
                events |= POLLOUT;
            else if (pacer_.paced())
                // At least a millisecond: at high rates a few bytes go out
                // per wake-up instead of one.
                wait = std::max<std::chrono::nanoseconds>(pacer_.next() - now, kMinPacedWait);
            else
                wait = std::chrono::nanoseconds::zero();
        }
        if (ending_)
            wait = std::min<std::chrono::nanoseconds>(wait, std::chrono::milliseconds(20));
        pollfd p{pty_.master(), events, 0};
        timespec ts{};
        const bool forever = wait == std::chrono::nanoseconds::max();
        if (!forever)
            ts = to_timespec(wait);
        const int r = ppoll(&p, 1, forever ? nullptr : &ts, &waiting_mask);
        if (r < 0 && errno != EINTR) {
            reason = "poll failed";
            break;
        }
        if (r > 0 && (p.revents & POLLIN))
            read_host();
        else if (r > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLOUT)) {
            // Not expected while the slave side is held open; do not spin.
            usleep(10000);
        }
        if (!hung_up_)
            write_due(&blocked);
    }
    scanner_.finish();
    log_.line("EXIT " + reason);
}

} // namespace jx100
