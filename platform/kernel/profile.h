// WIN.INI on the host: where it is, reading it, and replacing it whole.
#pragma once

#include <optional>
#include <string>

namespace pix {

// PIXORA_WININI, else $XDG_CONFIG_HOME/pixora/WIN.INI, else
// ~/.config/pixora/WIN.INI; nothing when there is no home directory.
std::optional<std::string> profile_path();

// The file's text: empty when the file does not exist; nothing when it
// exists but cannot be read whole or is not text (it is then never written
// over). An unreadable file is reported on stderr, once for each path.
std::optional<std::string> read_profile(const std::string& path);

// Writes a temporary file beside the profile and renames it over the old
// one, so a reader sees the old file or the new one and never a part. The
// directory is made when missing. Returns false, with the old file as it
// was, when any step fails.
bool replace_profile(const std::string& path, const std::string& text);

} // namespace pix
