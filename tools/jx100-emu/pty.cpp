/*
 * Creates the pseudo-terminal that stands in for the serial line, and a symlink that gives it a
 * fixed name. Pty::open has to succeed first; line settings and the count of unread bytes then go
 * through the slave descriptor, while the master is made non-blocking for the emulator's own
 * traffic. PtyLink remembers what it made and removes only that.
 */
#include "pty.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

namespace jx100 {

namespace {

// Any speed other than 57600 is treated as 9600.
speed_t speed_of(uint32_t baud) {
    switch (baud) {
    case 57600:
        return B57600;
    default:
        return B9600;
    }
}

// Reads errno, so it has to run before another system call can change it.
std::string os_error(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

bool Pty::open(std::string* error) {
    // O_NOCTTY keeps the terminal from becoming the emulator's controlling terminal.
    master_.reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master_.valid()) {
        *error = os_error("posix_openpt");
        return false;
    }
    if (grantpt(master_.get()) != 0 || unlockpt(master_.get()) != 0) {
        *error = os_error("unlocking the pseudo-terminal");
        return false;
    }
    char name[PATH_MAX];
    if (ptsname_r(master_.get(), name, sizeof name) != 0) {
        *error = os_error("ptsname");
        return false;
    }
    slave_path_ = name;
    slave_.reset(::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!slave_.valid()) {
        *error = os_error("opening the slave side");
        return false;
    }
    termios t{};
    if (tcgetattr(slave_.get(), &t) != 0) {
        *error = os_error("tcgetattr");
        return false;
    }
    // Raw mode passes bytes through unchanged. With echo left on, the terminal would send the
    // scanner's own output back to it as input.
    cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cflag &= ~(CSIZE | PARENB | CRTSCTS);
    t.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    if (tcsetattr(slave_.get(), TCSANOW, &t) != 0) {
        *error = os_error("tcsetattr");
        return false;
    }
    // The old flags are read first so that only O_NONBLOCK is added.
    const int flags = fcntl(master_.get(), F_GETFL);
    if (flags < 0 || fcntl(master_.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        *error = os_error("fcntl");
        return false;
    }
    return true;
}

bool Pty::set_baud(uint32_t baud) {
    if (!slave_.valid())
        return false;
    termios t{};
    if (tcgetattr(slave_.get(), &t) != 0)
        return false;
    cfsetispeed(&t, speed_of(baud));
    cfsetospeed(&t, speed_of(baud));
    return tcsetattr(slave_.get(), TCSANOW, &t) == 0;
}

// Afterwards set_baud fails and unread_by_host returns 0, as both test the slave descriptor.
void Pty::hang_up() {
    master_.reset();
    slave_.reset();
}

size_t Pty::unread_by_host() const {
    if (!slave_.valid())
        return 0;
    // What is written to the master waits as input on the slave, so the slave's input count is
    // what the host still has to read.
    int n = 0;
    if (ioctl(slave_.get(), FIONREAD, &n) != 0 || n < 0)
        return 0;
    return static_cast<size_t>(n);
}

PtyLink::~PtyLink() {
    remove();
}

bool PtyLink::create(const std::string& path, const std::string& target, std::string* error) {
    struct stat st {};
    // lstat looks at the link itself, so one left behind with a vanished target is found and
    // replaced too.
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            *error = "'" + path + "' exists and is not a symlink";
            return false;
        }
        if (unlink(path.c_str()) != 0) {
            *error = os_error(("removing the old link '" + path + "'").c_str());
            return false;
        }
    }
    if (symlink(target.c_str(), path.c_str()) != 0) {
        *error = os_error(("making the link '" + path + "'").c_str());
        return false;
    }
    // Recorded only after success, so remove() does nothing for a link that was not made.
    path_ = path;
    target_ = target;
    return true;
}

void PtyLink::remove() {
    if (path_.empty())
        return;
    char buf[PATH_MAX];
    // readlink adds no terminator; one byte of the buffer is held back for it.
    const ssize_t n = readlink(path_.c_str(), buf, sizeof buf - 1);
    if (n >= 0) {
        buf[n] = '\0';
        if (target_ == buf)
            unlink(path_.c_str());
    }
    // Makes a second call harmless, such as the destructor's after an explicit removal.
    path_.clear();
}

} // namespace jx100
