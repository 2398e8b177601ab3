// The scanner's end of the serial cable: the master side of a
// pseudo-terminal. The emulator keeps a descriptor of the slave side open
// as well, so that a host closing and reopening the port between
// transfers does not hang up the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "unique_fd.h"

namespace jx100 {

class Pty {
  public:
    // Opens the pair in raw mode at 9600 baud, 8 data bits, no parity,
    // 2 stop bits. False with the reason in *error.
    bool open(std::string* error);

    int master() const { return master_.get(); }
    const std::string& slave_path() const { return slave_path_; }
    bool is_open() const { return master_.valid(); }

    // Sets the line's speed, keeping every other setting.
    bool set_baud(uint32_t baud);
    // The host's port sees the line fail: both of our sides are closed.
    void hang_up();
    // Bytes sent to the host that it has not read yet.
    size_t unread_by_host() const;

  private:
    UniqueFd master_;
    UniqueFd slave_;
    std::string slave_path_;
};

// A symlink to the slave side for the emulator's lifetime. An existing
// symlink of that name is replaced; any other file is left alone.
class PtyLink {
  public:
    PtyLink() = default;
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    bool create(const std::string& path, const std::string& target, std::string* error);
    // Removes the link if it still points where it was made to.
    void remove();

  private:
    std::string path_;
    std::string target_;
};

} // namespace jx100
