/*
 * Converts host names to 8.3 names and matches them against search patterns. Names and patterns go
 * through the same fields_of step, which lays them out as 11 space-padded capitals, so matching is
 * a comparison position by position. Both sides split at the dot found by dot_of.
 */
#include "kernel/dosname.h"

#include <cstring>

namespace pix {

namespace {

constexpr size_t kBaseLen = 8;
constexpr size_t kExtLen = 3;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool dos_char(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero of its string, so a zero character must be ruled out
    // first.
    return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool all_dos_chars(std::string_view s) {
    for (char c : s) {
        if (!dos_char(c))
            return false;
    }
    return true;
}

// Where the extension's dot is: a leading dot belongs to the name.
size_t dot_of(std::string_view name) {
    return name.empty() ? name.npos : name.find('.', 1);
}

} // namespace

std::optional<std::string> dos_short_name(std::string_view host) {
    if (host == "." || host == "..")
        return std::string(host);
    const size_t dot = dot_of(host);
    std::string_view base = host.substr(0, dot);
    std::string_view ext = dot == host.npos ? std::string_view() : host.substr(dot + 1);
    const bool hidden = !base.empty() && base[0] == '.';
    // A hidden name needs a character after its leading dot, which itself counts towards the 8:
    // ".profile" just fits.
    if (base.size() < (hidden ? 2u : 1u) || base.size() > kBaseLen)
        return std::nullopt;
    if (!all_dos_chars(hidden ? base.substr(1) : base))
        return std::nullopt;
    // A second dot ends up in the extension and is refused there, as in "a.b.c"; a trailing dot
    // fails as an empty extension.
    if (dot != host.npos && (ext.empty() || ext.size() > kExtLen || !all_dos_chars(ext)))
        return std::nullopt;
    std::string name(host);
    for (char& c : name)
        c = upper(c);
    return name;
}

DosPattern::Fields DosPattern::fields_of(std::string_view name, bool pattern) {
    Fields f;
    f.fill(' ');
    // Split at its second dot, ".." would give the same fields as ".", so both are kept whole.
    size_t dot = (name == "." || name == "..") ? name.npos : dot_of(name);
    std::string_view parts[2] = {name.substr(0, dot),
                                 dot == name.npos ? std::string_view() : name.substr(dot + 1)};
    const size_t starts[2] = {0, kBaseLen};
    const size_t lens[2] = {kBaseLen, kExtLen};
    for (int p = 0; p < 2; ++p) {
        for (size_t i = 0; i < lens[p] && i < parts[p].size(); ++i) {
            char c = parts[p][i];
            if (pattern && c == '*') {
                for (size_t j = i; j < lens[p]; ++j)
                    f[starts[p] + j] = '?';
                break;
            }
            f[starts[p] + i] = upper(c);
        }
    }
    return f;
}

DosPattern::DosPattern(std::string_view pattern) : fields_(fields_of(pattern, true)) {}

bool DosPattern::matches(std::string_view dos_name) const {
    const Fields name = fields_of(dos_name, false);
    for (size_t i = 0; i < name.size(); ++i) {
        // A '?' also accepts the padding space, which is how it matches no character at all.
        if (fields_[i] != '?' && fields_[i] != name[i])
            return false;
    }
    return true;
}

} // namespace pix
