// The DOS error state: the code of the last failed DOS call of the thread,
// and the host errors translated into DOS codes.
#pragma once

namespace pix {

// Notes a failure; every failing DOS call sets its code before it returns.
void set_dos_error(int code);
int dos_error();
// The DOS code that stands for a host errno.
int dos_error_from_errno(int err);

} // namespace pix
