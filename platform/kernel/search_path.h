// Finding the file of a library or a program by the name a caller gives.
//
// A plain file name is never looked for in the current directory: a file
// among the user's documents must not be loaded or run in place of the one
// meant. A library's is looked for, in order, in the folder of the running
// executable, the package's library folder of an installed tree
// (../lib/<arch>/pixora from bin), each directory of PIXORA_LIBPATH
// (':'-separated) and the build tree's driver folder (../driver from bin).
// A program's in those of PIXORA_LIBPATH, the executable's folder and the
// package's library folder. Everything is found from the executable's own
// place, so an installed tree works under any prefix. A name matches
// without regard to case; where several match, the exact spelling wins. A
// name with a drive or a directory is looked for only where it points (as
// a DOS name, so without regard to case).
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
