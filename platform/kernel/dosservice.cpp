// The DOS services: current drive and directory, directories, delete,
// commit and free space.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "kernel/diskfree.h"
#include "kernel/doserror.h"
#include "kernel/dosfile_table.h"
#include "kernel/dospath.h"
#include "kernel/env.h"
#include "pixplat/kernel.h"
#include "pixplat/testing.h"

namespace {

constexpr int kDriveC = 2;

// DOS function numbering of the drive argument: 0 the current drive, 1 A:,
// 2 B:, 3 C:.
bool is_drive_c(int drive) {
    return drive == 0 || drive == kDriveC + 1;
}

int fail(int code) {
    pix::set_dos_error(code);
    return -1;
}

// Figures that tests put in place of the host file system's.
std::atomic<bool> fake_disk{false};
std::atomic<uint64_t> fake_total{0};
std::atomic<uint64_t> fake_free{0};

} // namespace

int DosGetDrive(void) {
    return kDriveC;
}

int DosSetDrive(int drive) {
    return drive == kDriveC ? 0 : fail(DOSERR_INVALID_DRIVE);
}

int DosGetCurDir(int drive, LPSTR buf, UINT size) {
    if (!is_drive_c(drive))
        return fail(DOSERR_INVALID_DRIVE);
    auto cwd = pix::host_cwd();
    if (!cwd)
        return -1;
    // Without "C:\", as DOS gives it.
    std::string dir = pix::qualified_dos_path(*cwd).substr(3);
    if (!pix::copy_to_buffer(dir, buf, size))
        return fail(DOSERR_PATH_NOT_FOUND);
    return 0;
}

int DosChDir(LPCSTR path) {
    if (path == nullptr || *path == '\0')
        return fail(DOSERR_PATH_NOT_FOUND);
    auto host = pix::resolve_dos_path(path, pix::PathUse::Directory);
    if (!host)
        return -1;
    if (!host->is_dir)
        return fail(DOSERR_PATH_NOT_FOUND);
    if (::chdir(host->host.c_str()) != 0)
        return fail(pix::dos_error_from_errno(errno));
    return 0;
}

int DosMkDir(LPCSTR path) {
    if (path == nullptr || *path == '\0')
        return fail(DOSERR_PATH_NOT_FOUND);
    auto host = pix::resolve_dos_path(path, pix::PathUse::Create);
    if (!host)
        return -1;
    // A name that an existing entry answers to, in any case, is taken.
    if (host->exists)
        return fail(DOSERR_ACCESS_DENIED);
    if (::mkdir(host->host.c_str(), 0777) != 0)
        return fail(pix::dos_error_from_errno(errno));
    return 0;
}

int DosDelete(LPCSTR path) {
    if (path == nullptr || *path == '\0')
        return fail(DOSERR_FILE_NOT_FOUND);
    auto host = pix::resolve_dos_path(path, pix::PathUse::Existing);
    if (!host)
        return -1;
    if (host->is_dir)
        return fail(DOSERR_ACCESS_DENIED);
    if (::unlink(host->host.c_str()) != 0)
        return fail(pix::dos_error_from_errno(errno));
    return 0;
}

int DosCommit(HFILE fh) {
    auto file = pix::DosFileTable::instance().get(fh);
    if (!file)
        return fail(DOSERR_INVALID_HANDLE);
    int rc = ::fsync(file->fd());
    while (rc != 0 && errno == EINTR)
        rc = ::fsync(file->fd());
    // A device or pipe has nothing to flush.
    if (rc != 0 && errno != EINVAL && errno != EROFS)
        return fail(pix::dos_error_from_errno(errno));
    return 0;
}

int DosGetDiskFree(int drive, DOSDISKFREE* out) {
    if (!is_drive_c(drive) || out == nullptr)
        return fail(DOSERR_INVALID_DRIVE);
    uint64_t total = 0;
    uint64_t avail = 0;
    if (fake_disk.load()) {
        total = fake_total.load();
        avail = fake_free.load();
    } else {
        struct statvfs vfs {};
        if (::statvfs(".", &vfs) != 0)
            return fail(pix::dos_error_from_errno(errno));
        const uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
        // Saturating products: a figure past the cap is reported as the cap.
        const uint64_t limit = UINT64_MAX / std::max<uint64_t>(unit, 1);
        total = std::min<uint64_t>(vfs.f_blocks, limit) * unit;
        avail = std::min<uint64_t>(vfs.f_bavail, limit) * unit;
        if (auto forced = pix::env_number("PIXORA_DISK_FREE"))
            avail = *forced;
    }
    *out = pix::dos_disk_free(total, avail);
    return 0;
}

void PixTest_SetDiskSpace(uint64_t total_bytes, uint64_t free_bytes) {
    fake_total = total_bytes;
    fake_free = free_bytes;
    fake_disk = total_bytes != 0 || free_bytes != 0;
}
