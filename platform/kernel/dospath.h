// DOS paths on the host.
//
// A DOS path has an optional drive letter (only C:, the host's root), '\' or
// '/' separators, "." and "..", and is relative to the current directory
// unless it starts with a separator. Each component is matched against the
// host directory without regard to case; where several entries match, the
// exact spelling wins, else the first in byte order. ".." is taken on the
// path as written and never climbs above the root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pixplat/types.h"

namespace pix {

enum class PathUse {
    Existing,  // the path must name an existing file or directory
    Directory, // the path must name an existing directory
    Create,    // the directory must exist; the last component may be new
    Parse,     // no component need exist: those that do take the host spelling
};

struct HostPath {
    std::string host; // absolute host path
    bool exists = false;
    bool is_dir = false;
};

// Translates a DOS path. On failure sets the DOS error (invalid drive, path
// or file not found) and returns nothing.
std::optional<HostPath> resolve_dos_path(std::string_view dos_path, PathUse use);

// The host's current directory, or nothing (with the DOS error set) when it
// cannot be had.
std::optional<std::string> host_cwd();

// "C:" and the absolute host path with '\' separators: /tmp/x -> C:\tmp\x.
std::string qualified_dos_path(const std::string& host);

// Splits a DOS path before its last component: "C:\A\*.PXF" gives "C:\A\"
// and "*.PXF", "C:*.*" gives "C:" and "*.*".
void split_last_component(std::string_view dos_path, std::string& dir, std::string& last);

// ASCII comparison without regard to case, independent of the locale.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Copies text and a terminator into a caller's buffer. False, with nothing
// copied, when it does not fit.
bool copy_to_buffer(const std::string& text, char* buf, UINT size);

} // namespace pix
