// The DOS handle table: DOS file handles are slots of this table, each
// holding a host descriptor. A new file takes the lowest free slot, so that
// closing a handle and opening a file gives back the same number whatever
// other threads of the process open on the host. Slots 0 to 4 belong to the
// standard devices (0 to 2 are the host's standard input, output and error;
// 3 and 4, the auxiliary and printer devices, are never open).
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>

#include "comm/unique_fd.h"
#include "pixplat/types.h"

namespace pix {

// One open host file. Users of a handle hold it while they work on it, so a
// concurrent close does not pull the descriptor from under them.
class DosFile {
  public:
    explicit DosFile(UniqueFd fd) : fd_(fd.get()), owned_(std::move(fd)) {}
    // A standard device: the host's descriptor, never closed here.
    struct Standard {
        int fd;
    };
    explicit DosFile(Standard device) : fd_(device.fd) {}

    int fd() const { return fd_; }
    // Closes an owned descriptor now; returns 0 or the host errno.
    int close();

  private:
    int fd_;
    UniqueFd owned_;
};

class DosFileTable {
  public:
    static constexpr int kFirstFile = 5;
    static constexpr int kSlots = 255;

    static DosFileTable& instance();

    // Takes the lowest free slot for a file about to be opened, so that a
    // full table is found before the file is touched; nothing when all
    // slots are taken. The slot is then filled or given back.
    std::optional<HFILE> reserve();
    void fill(HFILE fh, UniqueFd fd);
    void give_back(HFILE fh);
    // The file of a handle (the standard devices included), or null.
    std::shared_ptr<DosFile> get(HFILE fh) const;
    // Frees a file's slot. Returns 0, the host errno of closing it, or
    // EBADF for a handle that is not open. The standard devices stay open.
    int close(HFILE fh);

  private:
    DosFileTable();

    mutable std::mutex mutex_;
    std::array<std::shared_ptr<DosFile>, kSlots> slots_{};
    std::array<bool, kSlots> reserved_{};
};

} // namespace pix
