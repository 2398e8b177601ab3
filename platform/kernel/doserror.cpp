#include "kernel/doserror.h"

#include <cerrno>

#include "pixplat/kernel.h"

namespace pix {

namespace {
thread_local int last_error = 0;
}

void set_dos_error(int code) {
    last_error = code;
}

int dos_error() {
    return last_error;
}

int dos_error_from_errno(int err) {
    switch (err) {
    case ENOENT:
        return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOSERR_TOO_MANY_OPEN;
    case EBADF:
        return DOSERR_INVALID_HANDLE;
    default:
        // EACCES, EPERM, EISDIR, EROFS, EEXIST, ENOTEMPTY and the rest: DOS
        // has no finer answer for a refused file operation.
        return DOSERR_ACCESS_DENIED;
    }
}

} // namespace pix

int DosLastError(void) {
    return pix::dos_error();
}
