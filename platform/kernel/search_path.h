// Finding the file of a library or a program by the name a caller gives.
//
// A library's plain file name is looked for, in order, in the current
// directory (as a DOS name, so without regard to case), the folder of the
// running executable, the package's library folder of an installed tree
// (../lib/<arch>/pixora from bin), each directory of PIXORA_LIBPATH
// (':'-separated) and the build tree's driver folder (../driver from bin).
// A program's, never in the current directory, in those of PIXORA_LIBPATH,
// the executable's folder and the package's library folder. Everything is
// found from the executable's own place, so an installed tree works under
// any prefix. In the other directories too a name matches without regard
// to case; where several match, the exact spelling wins. A name with a
// drive or a directory is looked for only where it points.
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
