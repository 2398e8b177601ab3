// Finding the file of a library or a program by the name a caller gives.
//
// A plain file name is looked for, in order, in the current directory (as a
// DOS name, so without regard to case), the directory of the running
// executable, each directory of PIXORA_LIBPATH (':'-separated) and the build
// tree's own folder (drivers or programs). In the other directories too a
// name matches without regard to case; where several match, the exact
// spelling wins. A name with a drive or a directory is looked for only where
// it points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pix {

// Host path of a library file.
std::optional<std::string> find_library_file(std::string_view name);
// Host path of an executable program file. A trailing ".exe" of the name
// (any case) is dropped: "SERSCAN.EXE" finds "serscan".
std::optional<std::string> find_program_file(std::string_view name);

} // namespace pix
