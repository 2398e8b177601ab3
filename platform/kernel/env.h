// Reading the platform's settings from the environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pix {

// The variable's value, or nothing when it is unset or empty.
std::optional<std::string> env_string(const char* name);
// The variable as an unsigned decimal number; nothing when it is unset,
// empty or not entirely a number that fits.
std::optional<uint64_t> env_number(const char* name);

} // namespace pix
