// The scanner's serial port while this process uses it: the host device
// is locked (flock) so that another program's scan cannot run on the same
// line, and linked in the serial layer at 9600 baud, where the scanner's
// set-up begins.
#pragma once

#include <sane/sane.h>

class ScannerPort {
  public:
    ScannerPort() = default;
    ~ScannerPort() { close(); }
    ScannerPort(const ScannerPort&) = delete;
    ScannerPort& operator=(const ScannerPort&) = delete;

    // SANE_STATUS_GOOD; DEVICE_BUSY when another holds the lock or all of
    // the serial layer's ports are in use; IO_ERROR when the device cannot
    // be opened as a serial line.
    SANE_Status open(const char* device);
    // Lets the device go (nothing happens when it is not open).
    void close();

    bool is_open() const { return number_ >= 0; }
    // The serial layer's port number.
    int number() const { return number_; }

  private:
    int number_ = -1;
    int lock_fd_ = -1;
};

// Sets the serial layer up (sane_init) and releases it (sane_exit).
bool PortsInit();
void PortsExit();
