/*
 * Translates DOS paths to host paths one component at a time, with helpers that build, split and
 * copy path text. resolve_dos_path takes off the drive, starts a relative path from host_cwd, and
 * asks match_entry for the host spelling of each name in the directory that join_host builds from
 * the components so far. It reports failure by setting the DOS error and returning nothing, while
 * split_last_component and copy_to_buffer leave errors to their callers. DosPathToHost is the C
 * entry point over the same steps.
 */
#include "kernel/dospath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kernel/doserror.h"
#include "pixplat/kernel.h"

namespace pix {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Runs of separators count as one and those at the ends add nothing: "\A\\B\" gives "A" and "B",
// and "\" gives an empty list.
std::vector<std::string> split_components(std::string_view path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && is_separator(path[i]))
            ++i;
        size_t start = i;
        while (i < path.size() && !is_separator(path[i]))
            ++i;
        if (i > start)
            parts.emplace_back(path.substr(start, i - start));
    }
    return parts;
}

// The root is the empty list, which the loop alone would turn into an empty string.
std::string join_host(const std::vector<std::string>& parts) {
    if (parts.empty())
        return "/";
    std::string host;
    for (const std::string& p : parts) {
        host += '/';
        host += p;
    }
    return host;
}

// stat follows symbolic links, so a link to a directory counts as a directory and a dangling link
// does not fit.
bool entry_fits(const std::string& path, bool want_dir) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return !want_dir || S_ISDIR(st.st_mode);
}

// The host entry of dir that the DOS name names: the exact spelling, else
// the first in byte order of those that match without regard to case.
// want_dir: only directories count (a component that more follow).
std::optional<std::string> match_entry(const std::string& dir, const std::string& name,
                                       bool want_dir) {
    // The root already ends in a slash; other directories need one added.
    std::string prefix = dir == "/" ? dir : dir + '/';
    if (entry_fits(prefix + name, want_dir))
        return name;
    DIR* d = ::opendir(dir.c_str());
    // A directory that cannot be opened is treated like one without a match.
    if (d == nullptr)
        return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* e = ::readdir(d)) {
        if (equal_ignoring_case(e->d_name, name))
            matches.emplace_back(e->d_name);
    }
    ::closedir(d);
    // readdir promises no order, so without the sort the choice among "Foo" and "FOO" could vary
    // between hosts.
    std::sort(matches.begin(), matches.end());
    // A file is passed over when a directory is wanted: with a file "FOO" and a directory "Foo",
    // the name "foo" gives "Foo".
    for (const std::string& m : matches) {
        if (entry_fits(prefix + m, want_dir))
            return m;
    }
    return std::nullopt;
}

} // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

std::optional<std::string> host_cwd() {
    // getcwd does not say how much room it needs, so the buffer doubles from 256 bytes on ERANGE
    // and gives up once 1 MiB is too small.
    std::string buf(256, '\0');
    for (;;) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) {
            // Drops the unused zero bytes after the path, which would otherwise count as part of
            // the string.
            buf.resize(std::strlen(buf.c_str()));
            return buf;
        }
        if (errno != ERANGE || buf.size() >= (1u << 20)) {
            set_dos_error(DOSERR_PATH_NOT_FOUND);
            return std::nullopt;
        }
        buf.resize(buf.size() * 2);
    }
}

std::optional<HostPath> resolve_dos_path(std::string_view dos, PathUse use) {
    // Only the drive prefix goes here, so "C:X" stays relative to the current directory while
    // "C:\X" starts at the root.
    if (dos.size() >= 2 && dos[1] == ':') {
        if (fold(dos[0]) != 'c') {
            set_dos_error(DOSERR_INVALID_DRIVE);
            return std::nullopt;
        }
        dos.remove_prefix(2);
    }

    // Host components of the path so far, and whether each is an existing
    // entry (only Parse keeps components that are not).
    std::vector<std::string> parts;
    // Runs parallel to parts: every push or pop on one must be matched on the other.
    std::vector<bool> found;
    // An empty path, or "C:" alone, ends up as the current directory itself.
    if (dos.empty() || !is_separator(dos[0])) {
        auto cwd = host_cwd();
        if (!cwd)
            return std::nullopt;
        parts = split_components(*cwd);
        found.assign(parts.size(), true);
    }

    const std::vector<std::string> names = split_components(dos);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool last = i + 1 == names.size();
        if (name == ".")
            continue;
        // Removing a component also removes its flag, so in Parse a path such as "NEW\..\A" can
        // match host entries again after the missing "NEW".
        if (name == "..") {
            if (!parts.empty()) {
                parts.pop_back();
                found.pop_back();
            }
            continue;
        }
        // Nothing can exist below a missing component, so the host is not searched there.
        const bool all_found = std::find(found.begin(), found.end(), false) == found.end();
        std::optional<std::string> entry;
        if (all_found)
            entry = match_entry(join_host(parts), name, !last || use == PathUse::Directory);
        if (entry) {
            parts.push_back(*entry);
            found.push_back(true);
            continue;
        }
        // A new name keeps the caller's spelling, since there is no host entry to take it from.
        if (use == PathUse::Parse || (use == PathUse::Create && last)) {
            parts.push_back(name);
            found.push_back(false);
            continue;
        }
        // For "A\B" with Existing, a missing "A" is a path error and a missing "B" a file error.
        set_dos_error(last && use != PathUse::Directory ? DOSERR_FILE_NOT_FOUND
                                                        : DOSERR_PATH_NOT_FOUND);
        return std::nullopt;
    }

    HostPath out;
    out.host = join_host(parts);
    struct stat st {};
    // The state is read afresh from the final path; with a component missing, exists and is_dir
    // stay false.
    if (std::find(found.begin(), found.end(), false) == found.end() &&
        ::stat(out.host.c_str(), &st) == 0) {
        out.exists = true;
        out.is_dir = S_ISDIR(st.st_mode);
    }
    return out;
}

std::string qualified_dos_path(const std::string& host) {
    std::string dos = "C:";
    for (char c : host)
        dos += c == '/' ? '\\' : c;
    // The host root "/" already gives "C:\"; only an empty host string needs the separator added
    // here.
    if (dos.size() == 2)
        dos += '\\';
    return dos;
}

// For "C:\A\*.PXF" cut goes from 2 to 3 to 5, just past the last separator. The view must not
// point into dir, which is overwritten before last is read.
void split_last_component(std::string_view dos, std::string& dir, std::string& last) {
    size_t cut = 0;
    if (dos.size() >= 2 && dos[1] == ':')
        cut = 2;
    for (size_t i = cut; i < dos.size(); ++i) {
        if (is_separator(dos[i]))
            cut = i + 1;
    }
    dir.assign(dos.substr(0, cut));
    last.assign(dos.substr(cut));
}

bool copy_to_buffer(const std::string& text, char* buf, UINT size) {
    // The terminator needs a byte too: five characters need a size of at least 6, and a size of 0
    // always fails.
    if (buf == nullptr || text.size() >= size)
        return false;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}

} // namespace pix

// Returns the length of the host path without its terminator, or -1 with the DOS error set, also
// when the buffer is null or too small.
int DosPathToHost(LPCSTR dos_path, BOOL for_create, LPSTR out, UINT size) {
    if (dos_path == nullptr) {
        pix::set_dos_error(DOSERR_FILE_NOT_FOUND);
        return -1;
    }
    auto path =
        pix::resolve_dos_path(dos_path, for_create ? pix::PathUse::Create : pix::PathUse::Existing);
    if (!path)
        return -1;
    if (!pix::copy_to_buffer(path->host, out, size)) {
        pix::set_dos_error(DOSERR_PATH_NOT_FOUND);
        return -1;
    }
    return static_cast<int>(path->host.size());
}
