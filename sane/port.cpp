#include "port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "debug.h"
#include "serial/comport.h"

namespace {

// Kilobytes of input queue a port gets: a whole line reply many times.
const int kQueueKb = 16;
// The serial layer's numbers 0 and 1 are COM1 and COM2; the backend
// links its devices under the others.
const int kFirstPort = 2;

bool in_use[SER_MAX_PORTS] = {};

int FreePortNumber() {
    for (int n = kFirstPort; n < SER_MAX_PORTS; ++n)
        if (!in_use[n])
            return n;
    return -1;
}

} // namespace

bool PortsInit() {
    for (bool& used : in_use)
        used = false;
    return SerInit(kQueueKb) == 0;
}

void PortsExit() {
    SerRelease();
}

SANE_Status ScannerPort::open(const char* device) {
    close();
    const int number = FreePortNumber();
    if (number < 0) {
        Dbg(1, "%s: every port of the backend is in use", device);
        return SANE_STATUS_DEVICE_BUSY;
    }
    // A descriptor of our own carries the lock: the serial layer's is not
    // ours to see. O_NONBLOCK: a serial line without carrier opens at once.
    const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Dbg(1, "%s: cannot open: %s", device, std::strerror(errno));
        return errno == EBUSY ? SANE_STATUS_DEVICE_BUSY : SANE_STATUS_IO_ERROR;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        Dbg(1, "%s: in use by another program (%s)", device, std::strerror(err));
        return err == EWOULDBLOCK ? SANE_STATUS_DEVICE_BUSY : SANE_STATUS_IO_ERROR;
    }
    if (SerLinkDevice(number, device) < 0 ||
        SerSetLine(number, SER_SPEED_9600, SER_PARITY_NONE, SER_DATA_8, SER_STOP_2) < 0) {
        SerUnlinkPort(number);
        ::close(fd);
        Dbg(1, "%s: not a serial line at 9600 baud, 8 data bits, no parity, 2 stop bits", device);
        return SANE_STATUS_IO_ERROR;
    }
    in_use[number] = true;
    number_ = number;
    lock_fd_ = fd;
    return SANE_STATUS_GOOD;
}

void ScannerPort::close() {
    if (number_ < 0)
        return;
    SerResetPort(number_);
    SerUnlinkPort(number_);
    in_use[number_] = false;
    number_ = -1;
    // Closing the descriptor drops the lock.
    ::close(lock_fd_);
    lock_fd_ = -1;
}
