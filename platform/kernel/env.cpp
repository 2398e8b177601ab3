/*
 * Reads environment variables as text, or as whole numbers parsed from that text.
 */
#include "kernel/env.h"

#include <charconv>
#include <cstdlib>

namespace pix {

std::optional<std::string> env_string(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0')
        return std::nullopt;
    return std::string(v);
}

std::optional<uint64_t> env_number(const char* name) {
    auto text = env_string(name);
    if (!text)
        return std::nullopt;
    uint64_t value = 0;
    auto [end, err] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops without an error at the first non-digit, so "64K" is refused only by the
    // check on end.
    if (err != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

} // namespace pix
