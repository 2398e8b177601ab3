// The WIN.INI profile calls. The file is read afresh on every call, since
// another program may change it meanwhile.
#include "kernel/profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "comm/unique_fd.h"
#include "kernel/env.h"
#include "kernel/inifile.h"
#include "pixplat/kernel.h"

namespace pix {

namespace {

// A WIN.INI larger than this is not read (nor written over).
constexpr off_t kMaxProfileBytes = 4 << 20;

// Serialises the read-change-write of WriteProfileString within the
// process.
std::mutex profile_mutex;

// Says once for each path that the profile cannot be read: the program goes
// on with its defaults, and the user learns why a setting has no effect.
void report_unreadable(const std::string& path, const char* why) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (!reported.insert(path).second)
        return;
    std::fprintf(
        stderr,
        "%s: WIN.INI %s cannot be read (%s); the defaults are used and the file is left as it is\n",
        program_invocation_short_name, path.c_str(), why);
}

// Text as an INI file holds it: no NUL, no control character but tab,
// line feed, form feed, carriage return and the DOS end-of-file mark.
bool is_text(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r' && b != 0x1A)
            return false;
    }
    return true;
}

// The whole file; nothing, with the reason, when it cannot be read whole.
std::optional<std::string> read_whole(int fd, const char** why) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        *why = "a directory";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return std::nullopt;
    }
    if (st.st_size > kMaxProfileBytes) {
        *why = "larger than 4 MiB";
        return std::nullopt;
    }
    std::string text;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0)
            return text;
        if (text.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxProfileBytes)) {
            *why = "larger than 4 MiB"; // grew while being read
            return std::nullopt;
        }
        text.append(buf, static_cast<size_t>(n));
    }
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> home_dir() {
    if (auto home = env_string("HOME"))
        return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::string buf(16384, '\0');
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        pw.pw_dir != nullptr && pw.pw_dir[0] != '\0')
        return std::string(pw.pw_dir);
    return std::nullopt;
}

// The file that the profile's path names: a profile kept as a symbolic link
// (to a file kept elsewhere) stays a link, its target is replaced.
std::string target_of(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    auto target = std::filesystem::canonical(path, ec);
    return ec ? path : target.string();
}

} // namespace

std::optional<std::string> profile_path() {
    if (auto path = env_string("PIXORA_WININI"))
        return path;
    // A relative XDG_CONFIG_HOME is not used, as the XDG rules say.
    if (auto xdg = env_string("XDG_CONFIG_HOME"); xdg && xdg->front() == '/')
        return *xdg + "/pixora/WIN.INI";
    if (auto home = home_dir())
        return *home + "/.config/pixora/WIN.INI";
    return std::nullopt;
}

std::optional<std::string> read_profile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    const char* why = nullptr;
    std::optional<std::string> text;
    if (!fd.valid()) {
        if (errno == ENOENT)
            return std::string(); // a first start: the file is made when first written
        why = std::strerror(errno);
    } else {
        text = read_whole(fd.get(), &why);
        if (text && !is_text(*text)) {
            why = "not a text file";
            text.reset();
        }
    }
    if (!text)
        report_unreadable(path, why);
    return text;
}

bool replace_profile(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    const std::string file = target_of(path);
    const fs::path dir = fs::path(file).parent_path();
    std::error_code ec;
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec)
            return false;
    }

    mode_t mode = 0644;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    std::string tmp = file + ".XXXXXX";
    UniqueFd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (!fd.valid())
        return false;
    bool ok = write_all(fd.get(), text) && ::fchmod(fd.get(), mode) == 0 && ::fsync(fd.get()) == 0;
    ok = ::close(fd.release()) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), file.c_str()) == 0) {
        // Make the rename itself last as well.
        UniqueFd d(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (d.valid())
            ::fsync(d.get());
        return true;
    }
    ::unlink(tmp.c_str());
    return false;
}

} // namespace pix

namespace {

std::optional<std::string> profile_value(LPCSTR section, LPCSTR key) {
    if (section == nullptr || key == nullptr)
        return std::nullopt;
    auto path = pix::profile_path();
    if (!path)
        return std::nullopt;
    auto text = pix::read_profile(*path);
    if (!text)
        return std::nullopt;
    return pix::IniFile(*text).get(section, key);
}

// A name or value that would break the file's lines (or, for a key, split
// at its '='; for a section, end at its ']') cannot be written, nor a name
// of only blanks or one that would read as a comment or a section.
bool writable(const char* text, const char* forbidden, bool name) {
    if (std::strpbrk(text, "\r\n") != nullptr || std::strpbrk(text, forbidden) != nullptr)
        return false;
    const char first = text[std::strspn(text, " \t")];
    return !name || (first != '\0' && first != ';' && first != '[');
}

} // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size) {
    if (buf == nullptr || size <= 0)
        return 0;
    auto value = profile_value(section, key);
    std::string text = value ? *value : std::string(def != nullptr ? def : "");
    const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
    auto value = profile_value(section, key);
    if (!value)
        return static_cast<UINT>(def);
    const std::string& s = *value;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // Held in 64 bits and saturated at the ends of int.
    int64_t n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        n = n * 10 + (s[i] - '0');
        if (n > int64_t{INT_MAX} + 1)
            n = int64_t{INT_MAX} + 1;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<UINT>(static_cast<int>(n));
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (section == nullptr || key == nullptr || !writable(section, "]", true) ||
        !writable(key, "=", true) || (value != nullptr && !writable(value, "", false)))
        return FALSE;
    std::lock_guard lock(pix::profile_mutex);
    auto path = pix::profile_path();
    if (!path)
        return FALSE;
    auto text = pix::read_profile(*path);
    if (!text)
        return FALSE;
    pix::IniFile ini(*text);
    if (value != nullptr)
        ini.set(section, key, value);
    else
        ini.remove(section, key);
    if (ini.text() == *text)
        return TRUE; // nothing to change
    return pix::replace_profile(*path, ini.text()) ? TRUE : FALSE;
}
