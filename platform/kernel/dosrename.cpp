// Renaming a file, replacing the file that the new name already names.
#include <cerrno>
#include <cstdio>

#include "kernel/doserror.h"
#include "kernel/dospath.h"
#include "pixplat/kernel.h"

namespace {

int fail(int code) {
    pix::set_dos_error(code);
    return -1;
}

} // namespace

int DosRename(LPCSTR from, LPCSTR to) {
    if (from == nullptr || *from == '\0' || to == nullptr || *to == '\0')
        return fail(DOSERR_FILE_NOT_FOUND);
    auto source = pix::resolve_dos_path(from, pix::PathUse::Existing);
    if (!source)
        return -1;
    // The new name takes the spelling of an existing file it matches, as
    // creating a file of that name would.
    auto target = pix::resolve_dos_path(to, pix::PathUse::Create);
    if (!target)
        return -1;
    if (source->is_dir || target->is_dir)
        return fail(DOSERR_ACCESS_DENIED);
    if (source->host == target->host)
        return 0;
    if (std::rename(source->host.c_str(), target->host.c_str()) != 0)
        return fail(pix::dos_error_from_errno(errno));
    return 0;
}
