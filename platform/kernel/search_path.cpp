#include "kernel/search_path.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kernel/env.h"
#include "pixplat/kernel.h"

namespace pix {

namespace {

enum class Want { Library, Program };

bool acceptable(const std::string& path, Want want) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return want == Want::Library || ::access(path.c_str(), X_OK) == 0;
}

bool names_a_directory(std::string_view name) {
    return name.find_first_of("/\\:") != std::string_view::npos;
}

std::optional<std::string> as_given(const std::string& name, Want want) {
    std::string host(PIX_PATH_MAX, '\0');
    int len = DosPathToHost(name.c_str(), FALSE, host.data(), static_cast<UINT>(host.size()));
    if (len < 0)
        return std::nullopt;
    host.resize(static_cast<size_t>(len));
    if (!acceptable(host, want))
        return std::nullopt;
    return host;
}

// The entry of dir named name, the exact spelling first, else the first
// (in byte order) of those that match without regard to case.
std::optional<std::string> in_directory(const std::string& dir, const std::string& name,
                                        Want want) {
    std::string exact = dir + '/' + name;
    if (acceptable(exact, want))
        return exact;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0)
            matches.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(matches.begin(), matches.end());
    for (const std::string& m : matches) {
        std::string path = dir + '/' + m;
        if (acceptable(path, want))
            return path;
    }
    return std::nullopt;
}

std::string executable_dir() {
    std::string path(PIX_PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size())
        return {};
    path.resize(static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The directories looked at for a name without a directory, found from
// the folder of the running executable. A library: that folder and the
// package's library folder of an installed tree, those of PIXORA_LIBPATH,
// the build tree's driver folder. A program: those of PIXORA_LIBPATH first
// (a setting names them on purpose), then the executable's folder and the
// package's library folder.
std::vector<std::string> search_dirs(Want want) {
    std::vector<std::string> dirs;
    const std::string exe = executable_dir();
    const auto add_own = [&] {
        if (!exe.empty()) {
            dirs.push_back(exe);
            dirs.push_back(exe + "/" PIXORA_PKGLIB_FROM_BIN);
        }
    };
    if (want == Want::Library)
        add_own();
    if (auto libpath = env_string("PIXORA_LIBPATH")) {
        size_t start = 0;
        while (start <= libpath->size()) {
            size_t end = libpath->find(':', start);
            if (end == std::string::npos)
                end = libpath->size();
            // An empty entry would mean the current directory, which has
            // been looked at already.
            if (end > start)
                dirs.push_back(libpath->substr(start, end - start));
            start = end + 1;
        }
    }
    if (want == Want::Program)
        add_own();
    else if (!exe.empty())
        dirs.push_back(exe + "/" PIXORA_DRIVER_FROM_BIN);
    return dirs;
}

std::optional<std::string> find_file(const std::string& name, Want want) {
    if (name.empty() || name.size() >= PIX_PATH_MAX)
        return std::nullopt;
    /* A program named without a directory is never taken from the current
     * directory: a file that happens to lie among the user's documents must
     * not run in place of the program meant. */
    if (want == Want::Library || names_a_directory(name)) {
        if (auto found = as_given(name, want))
            return found;
    }
    if (names_a_directory(name))
        return std::nullopt;
    for (const std::string& dir : search_dirs(want)) {
        if (auto found = in_directory(dir, name, want))
            return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> find_library_file(std::string_view name) {
    return find_file(std::string(name), Want::Library);
}

std::optional<std::string> find_program_file(std::string_view name) {
    std::string stem(name);
    constexpr std::string_view exe = ".exe";
    if (stem.size() > exe.size() &&
        ::strcasecmp(stem.c_str() + stem.size() - exe.size(), exe.data()) == 0)
        stem.resize(stem.size() - exe.size());
    return find_file(stem, Want::Program);
}

} // namespace pix
