// OpenFile and the _l file calls over the DOS handle table.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/doserror.h"
#include "kernel/dosfile_table.h"
#include "kernel/dospath.h"
#include "pixplat/kernel.h"

using pix::DosFileTable;
using pix::HostPath;
using pix::PathUse;

namespace {

// The largest transfer handed to the host in one call.
constexpr size_t kMaxChunk = size_t{1} << 30;
constexpr int64_t kMaxPosition = INT32_MAX;

HFILE fail(int code) {
    pix::set_dos_error(code);
    return HFILE_ERROR;
}

// Open flags for a DOS access mode (the share bits are ignored).
bool access_flags(UINT mode, int& flags) {
    switch (mode & 3u) {
    case READ:
        flags = O_RDONLY;
        return true;
    case WRITE:
        flags = O_WRONLY;
        return true;
    case READ_WRITE:
        flags = O_RDWR;
        return true;
    default:
        return false;
    }
}

// Opens the host file into the lowest free slot. create: make the file, or
// truncate it when it exists; read_only: a new or truncated file loses its
// write permission (the handle itself may still write, as in DOS).
HFILE open_host(const HostPath& path, int flags, bool create, bool read_only) {
    if (path.is_dir)
        return fail(DOSERR_ACCESS_DENIED);
    auto& table = DosFileTable::instance();
    auto fh = table.reserve();
    if (!fh)
        return fail(DOSERR_TOO_MANY_OPEN);
    if (create)
        flags = O_RDWR | O_CREAT | O_TRUNC;
    const mode_t mode = read_only ? 0444 : 0666;
    pix::UniqueFd fd(::open(path.host.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode));
    struct stat st {};
    int err = 0;
    if (!fd.valid())
        err = errno;
    else if (::fstat(fd.get(), &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (create && read_only && path.exists && ::fchmod(fd.get(), st.st_mode & 07555) != 0)
        err = errno;
    if (err != 0) {
        table.give_back(*fh);
        return fail(pix::dos_error_from_errno(err));
    }
    table.fill(*fh, std::move(fd));
    return *fh;
}

HFILE open_existing(const char* dos_path, UINT mode) {
    int flags = 0;
    if (!access_flags(mode, flags))
        return fail(DOSERR_ACCESS_DENIED);
    if (dos_path == nullptr || *dos_path == '\0')
        return fail(DOSERR_FILE_NOT_FOUND);
    auto path = pix::resolve_dos_path(dos_path, PathUse::Existing);
    if (!path)
        return HFILE_ERROR;
    return open_host(*path, flags, false, false);
}

HFILE create_file(const char* dos_path, int attr) {
    if (dos_path == nullptr || *dos_path == '\0')
        return fail(DOSERR_PATH_NOT_FOUND);
    auto path = pix::resolve_dos_path(dos_path, PathUse::Create);
    if (!path)
        return HFILE_ERROR;
    return open_host(*path, O_RDWR, true, (attr & 1) != 0);
}

// The file behind a handle, or null with the DOS error set.
std::shared_ptr<pix::DosFile> file_of(HFILE fh) {
    auto file = DosFileTable::instance().get(fh);
    if (!file)
        pix::set_dos_error(DOSERR_INVALID_HANDLE);
    return file;
}

// A transfer refused on an open handle (read on a write-only file, say)
// is an access error in DOS terms.
void transfer_error(int err) {
    pix::set_dos_error(err == EBADF ? DOSERR_ACCESS_DENIED : pix::dos_error_from_errno(err));
}

// OpenFile's actions once the record is set up.
HFILE open_file(const std::string& name, OFSTRUCT* of, UINT style) {
    if (name.empty())
        return fail(DOSERR_FILE_NOT_FOUND);
    const bool parse = (style & OF_PARSE) != 0;
    const bool remove = !parse && (style & OF_DELETE) != 0;
    const bool create = !parse && !remove && (style & OF_CREATE) != 0;
    int flags = 0;
    if (!parse && !remove && !create && !access_flags(style, flags))
        return fail(DOSERR_ACCESS_DENIED);

    PathUse use = parse ? PathUse::Parse : create ? PathUse::Create : PathUse::Existing;
    auto path = pix::resolve_dos_path(name, use);
    if (!path)
        return HFILE_ERROR;
    // The record gets the whole path or the call fails: a cut path would
    // name another file.
    if (!pix::copy_to_buffer(pix::qualified_dos_path(path->host), of->szPathName,
                             sizeof of->szPathName))
        return fail(DOSERR_PATH_NOT_FOUND);
    if (parse)
        return 1;
    if (remove) {
        if (path->is_dir)
            return fail(DOSERR_ACCESS_DENIED);
        if (::unlink(path->host.c_str()) != 0)
            return fail(pix::dos_error_from_errno(errno));
        return 1;
    }

    HFILE fh = open_host(*path, flags, create, false);
    if (fh == HFILE_ERROR || (style & OF_EXIST) == 0)
        return fh;
    // Only the check was wanted: the file is closed again, and the result
    // names no open file (1 is the standard output, which _lclose leaves
    // alone).
    if (int err = DosFileTable::instance().close(fh); err != 0)
        return fail(pix::dos_error_from_errno(err));
    return 1;
}

} // namespace

HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style) {
    if (of == nullptr)
        return fail(DOSERR_ACCESS_DENIED);
    std::string target;
    if ((style & OF_REOPEN) != 0) {
        // A record without a terminator names nothing.
        if (std::memchr(of->szPathName, '\0', sizeof of->szPathName) != nullptr)
            target = of->szPathName;
    } else if (name != nullptr) {
        target = name;
    }
    of->cBytes = static_cast<BYTE>(std::min<size_t>(sizeof *of, 255));
    of->fFixedDisk = 1;
    of->nErrCode = 0;
    HFILE result = open_file(target, of, style);
    if (result == HFILE_ERROR)
        of->nErrCode = static_cast<WORD>(pix::dos_error());
    return result;
}

HFILE _lopen(LPCSTR path, int mode) {
    return open_existing(path, static_cast<UINT>(mode));
}

HFILE _lcreat(LPCSTR path, int attr) {
    return create_file(path, attr);
}

UINT _lread(HFILE fh, void* buf, UINT count) {
    auto file = file_of(fh);
    if (!file)
        return static_cast<UINT>(HFILE_ERROR);
    if (buf == nullptr && count > 0) {
        pix::set_dos_error(DOSERR_ACCESS_DENIED);
        return static_cast<UINT>(HFILE_ERROR);
    }
    auto* out = static_cast<char*>(buf);
    size_t done = 0;
    while (done < count) {
        const size_t want = std::min<size_t>(count - done, kMaxChunk);
        ssize_t n = ::read(file->fd(), out + done, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            transfer_error(errno);
            // What was read before the error is the caller's.
            return done > 0 ? static_cast<UINT>(done) : static_cast<UINT>(HFILE_ERROR);
        }
        if (n == 0)
            break; // end of file
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

UINT _lwrite(HFILE fh, const void* buf, UINT count) {
    auto file = file_of(fh);
    if (!file)
        return static_cast<UINT>(HFILE_ERROR);
    const int fd = file->fd();
    if (count == 0) {
        // As in DOS, a write of no bytes sets the end of the file at the
        // current position (devices have no end to set).
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            transfer_error(errno);
            return static_cast<UINT>(HFILE_ERROR);
        }
        if (!S_ISREG(st.st_mode))
            return 0;
        off_t pos = ::lseek(fd, 0, SEEK_CUR);
        int rc = pos < 0 ? -1 : ::ftruncate(fd, pos);
        while (rc != 0 && errno == EINTR)
            rc = ::ftruncate(fd, pos);
        if (rc != 0) {
            transfer_error(errno);
            return static_cast<UINT>(HFILE_ERROR);
        }
        return 0;
    }
    if (buf == nullptr) {
        pix::set_dos_error(DOSERR_ACCESS_DENIED);
        return static_cast<UINT>(HFILE_ERROR);
    }
    const auto* in = static_cast<const char*>(buf);
    size_t done = 0;
    while (done < count) {
        const size_t want = std::min<size_t>(count - done, kMaxChunk);
        ssize_t n = ::write(fd, in + done, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            transfer_error(n < 0 ? errno : ENOSPC);
            // A disk that fills up gives a short count, as in DOS.
            return done > 0 ? static_cast<UINT>(done) : static_cast<UINT>(HFILE_ERROR);
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

LONG _llseek(HFILE fh, LONG offset, int origin) {
    auto file = file_of(fh);
    if (!file)
        return -1;
    const int fd = file->fd();
    int64_t base = 0;
    if (origin == 1) {
        off_t cur = ::lseek(fd, 0, SEEK_CUR);
        if (cur < 0) {
            transfer_error(errno);
            return -1;
        }
        base = cur;
    } else if (origin == 2) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            transfer_error(errno);
            return -1;
        }
        base = st.st_size;
    } else if (origin != 0) {
        pix::set_dos_error(DOSERR_ACCESS_DENIED);
        return -1;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > kMaxPosition) {
        pix::set_dos_error(DOSERR_ACCESS_DENIED);
        return -1;
    }
    if (::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        transfer_error(errno);
        return -1;
    }
    return static_cast<LONG>(target);
}

HFILE _lclose(HFILE fh) {
    int err = DosFileTable::instance().close(fh);
    if (err == EBADF)
        return fail(DOSERR_INVALID_HANDLE);
    if (err != 0)
        return fail(pix::dos_error_from_errno(err));
    return 0;
}
