#include "kernel/dosfile_table.h"

#include <cerrno>
#include <unistd.h>

namespace pix {

int DosFile::close() {
    int fd = owned_.release();
    if (fd < 0)
        return 0;
    // Linux releases the descriptor even when close reports an error, so
    // it is never retried.
    return ::close(fd) == 0 ? 0 : errno;
}

DosFileTable& DosFileTable::instance() {
    static DosFileTable table;
    return table;
}

DosFileTable::DosFileTable() {
    for (int fd = 0; fd <= 2; ++fd)
        slots_[static_cast<size_t>(fd)] = std::make_shared<DosFile>(DosFile::Standard{fd});
}

std::optional<HFILE> DosFileTable::reserve() {
    std::lock_guard lock(mutex_);
    for (int i = kFirstFile; i < kSlots; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (!slots_[slot] && !reserved_[slot]) {
            reserved_[slot] = true;
            return i;
        }
    }
    return std::nullopt;
}

void DosFileTable::fill(HFILE fh, UniqueFd fd) {
    std::lock_guard lock(mutex_);
    const auto slot = static_cast<size_t>(fh);
    reserved_[slot] = false;
    slots_[slot] = std::make_shared<DosFile>(std::move(fd));
}

void DosFileTable::give_back(HFILE fh) {
    std::lock_guard lock(mutex_);
    reserved_[static_cast<size_t>(fh)] = false;
}

std::shared_ptr<DosFile> DosFileTable::get(HFILE fh) const {
    if (fh < 0 || fh >= kSlots)
        return nullptr;
    std::lock_guard lock(mutex_);
    return slots_[static_cast<size_t>(fh)];
}

int DosFileTable::close(HFILE fh) {
    if (fh < 0 || fh >= kSlots)
        return EBADF;
    if (fh < kFirstFile)
        return fh <= 2 ? 0 : EBADF;
    std::shared_ptr<DosFile> file;
    {
        std::lock_guard lock(mutex_);
        file = std::move(slots_[static_cast<size_t>(fh)]);
        slots_[static_cast<size_t>(fh)].reset();
    }
    if (!file)
        return EBADF;
    // A call of another thread still working on the file keeps it; the
    // descriptor then closes when that call ends.
    if (file.use_count() > 1)
        return 0;
    return file->close();
}

} // namespace pix
