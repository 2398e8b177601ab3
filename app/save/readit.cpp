/*
 * File-name text of the file dialogs.
 */
#include "save/readit.h"

#include <cstring>

#include "save/saveas.h"

// Splits, alters and tests file-name text in buffers the caller supplies, without touching the
// disk. Splitting a path and replacing its extension share one search for the last separator, so
// both agree on where the name begins. The functions that write text measure it first, terminator
// included, and report 0 when it does not fit. No state is kept between calls.
const char NAME_TOO_LONG_TEXT[] = "File name too long: at most 8 characters, a dot and 3 more.";

namespace {

const char WILDCARD_TEXT[] = "Wildcards not allowed.";

#define DOS_BASE_LEN 8
#define DOS_EXT_LEN 3

bool is_separator(char c) {
    return c == ':' || c == '\\' || c == '/';
}

/* Where the last name of path starts. */
size_t name_start(const char* path) {
    // Without a separator this stays 0; a path ending in one, such as "C:\IMG\", gives 7, the
    // terminator's index, and so an empty name.
    size_t start = 0;
    for (size_t i = 0; path[i] != '\0'; ++i)
        if (is_separator(path[i]))
            start = i + 1;
    return start;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool has_wildcard(const char* text) {
    return std::strpbrk(text, "*?") != nullptr;
}

bool same_text(const char* a, const char* b) {
    // The characters match inside the loop, so a terminator in one string means both end here.
    for (; upper(*a) == upper(*b); ++a, ++b)
        if (*a == '\0')
            return true;
    return false;
}

bool is_raw_scan_name(const char* name) {
    return same_text(name, RAW_SCAN_FILE);
}

bool is_dos_name(const char* name) {
    const char* dot = std::strchr(name, '.');
    const size_t base = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
    if (base < 1 || base > DOS_BASE_LEN)
        return false;
    if (dot == nullptr)
        return true;
    const size_t ext = std::strlen(dot + 1);
    // "SCAN." fails for its empty extension, "A.B.C" for its second dot.
    return ext >= 1 && ext <= DOS_EXT_LEN && std::strchr(dot + 1, '.') == nullptr;
}

int SeparateFile(HWND /*hDlg*/, char* dir, size_t dir_size, char* name, size_t name_size,
                 const char* path) {
    const size_t cut = name_start(path);
    const size_t name_len = std::strlen(path + cut);
    if (cut >= dir_size || name_len >= name_size) {
        dir[0] = '\0';
        name[0] = '\0';
        return 0;
    }
    for (size_t i = 0; i < cut; ++i)
        dir[i] = path[i] == '/' ? '\\' : path[i];
    // This ends dir before the name is copied, so path must not share dir's buffer: the name's
    // first character would be lost.
    dir[cut] = '\0';
    std::memcpy(name, path + cut, name_len + 1);
    return 1;
}

int ChangeDefExt(const char* ext, char* name, size_t size) {
    /* The dot is looked for in the last name only: a dot in a directory
     * ("..\SCAN.PXF") is no extension. */
    char* dot = std::strchr(name + name_start(name), '.');
    if (dot == nullptr || has_wildcard(dot))
        return 1;
    const size_t at = static_cast<size_t>(dot - name);
    const size_t len = std::strlen(ext);
    // "SCAN.PXF" with ".TIF" gives 4 + 4, so size must be at least 9 to hold the terminator.
    if (at + len >= size)
        return 0;
    std::memcpy(dot, ext, len + 1);
    return 1;
}

int AddExt(char* name, size_t size, const char* ext) {
    if (std::strchr(name, '.') != nullptr)
        return 1;
    const size_t n = std::strlen(name);
    const size_t len = std::strlen(ext);
    if (n + len >= size)
        return 0;
    std::memcpy(name + n, ext, len + 1);
    return 1;
}

int CheckFileName(HWND hDlg, char* dest, size_t dest_size, const char* src) {
    if (src[0] == '\0')
        return 0;
    if (has_wildcard(src)) {
        MessageBox(hDlg, WILDCARD_TEXT, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const size_t n = std::strlen(src);
    // Unlike a wildcard, a name too long for dest is refused without a message; dest stays
    // untouched.
    if (n >= dest_size)
        return 0;
    std::memcpy(dest, src, n + 1);
    return 1;
}
