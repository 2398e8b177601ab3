// DosFindFirst, DosFindNext and DosFindClose: directory listings with 8.3
// names in capitals.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <vector>

#include "kernel/doserror.h"
#include "kernel/dosname.h"
#include "kernel/dospath.h"
#include "kernel/dossearch.h"
#include "pixplat/kernel.h"
#include "pixplat/testing.h"

using pix::DosFoundEntry;

namespace {

// The search's number sits in the record's reserved bytes behind a tag, so
// that a record that never started a search names none.
constexpr BYTE kTag[4] = {'P', 'X', 'F', 'S'};

// Id 0 leaves the reserved bytes all zero and without the tag, which stored_id reads back as no
// search.
void store_id(DOSFINDDATA* data, uint32_t id) {
    std::memset(data->reserved, 0, sizeof data->reserved);
    if (id == 0)
        return;
    std::memcpy(data->reserved, kTag, sizeof kTag);
    std::memcpy(data->reserved + sizeof kTag, &id, sizeof id);
}

uint32_t stored_id(const DOSFINDDATA* data) {
    if (std::memcmp(data->reserved, kTag, sizeof kTag) != 0)
        return 0;
    uint32_t id = 0;
    // Copied bytewise because the number's place in a byte array need not be aligned for a
    // uint32_t.
    std::memcpy(&id, data->reserved + sizeof kTag, sizeof id);
    return id;
}

// Leaves the reserved bytes alone, so the search number stays in the record from one DosFindNext
// to the next.
void fill(DOSFINDDATA* data, const DosFoundEntry& e) {
    data->attrib = e.attrib;
    data->wr_time = e.wr_time;
    data->wr_date = e.wr_date;
    data->size = e.size;
    std::memcpy(data->name, e.name, sizeof data->name);
}

// DOS packing of a modification time (local time): time
// hhhhhmmmmmmsssss in 2-second units, date yyyyyyymmmmddddd from 1980.
// Times outside 1980..2107 are held at the ends of that range.
void pack_time(time_t t, WORD& dos_time, WORD& dos_date) {
    struct tm tm {};
    // tm_year counts from 1900, so 80 is 1980. A time that localtime_r cannot convert gets the
    // earliest date too.
    if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) {
        dos_time = 0;
        dos_date = (1 << 5) | 1; // 1980-01-01
        return;
    }
    // The last year that fits the 7-bit field is 1980 + 127 = 2107; the values below pack
    // 2107-12-31 23:59:58.
    if (tm.tm_year > 80 + 127) {
        dos_time = static_cast<WORD>((23 << 11) | (59 << 5) | 29);
        dos_date = static_cast<WORD>((127 << 9) | (12 << 5) | 31);
        return;
    }
    // 13:45:31 packs to 26624 + 1440 + 15 = 28079; halving the seconds loses the odd one, so it
    // reads back as 13:45:30.
    dos_time = static_cast<WORD>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    // tm_mon counts from 0 and DOS months from 1: 2024-03-05 packs to 22528 + 96 + 5 = 22629.
    dos_date = static_cast<WORD>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

// The host file currently chosen for a DOS name, with its stat result kept for entry_of.
struct Candidate {
    std::string host_name;
    struct stat st;
};

// The entry found under a DOS name, as DOS paths resolve it: the host name
// spelled exactly so, else the first in byte order.
bool better(const std::string& dos_name, const std::string& a, const std::string& b) {
    if ((a == dos_name) != (b == dos_name))
        return a == dos_name;
    // Capitals sort before small letters in ASCII, so for README the host name "ReadMe" wins over
    // "readme".
    return a < b;
}

// Builds the attributes from the file's type, name and mode, then filters by the wanted bits. Only
// the hidden and directory bits filter; a read-only file is listed whether or not it was asked
// for.
std::optional<DosFoundEntry> entry_of(const std::string& dos_name, const struct stat& st,
                                      UINT wanted) {
    const bool dot_entry = dos_name == "." || dos_name == "..";
    BYTE attrib = 0;
    if (S_ISDIR(st.st_mode))
        attrib |= DOSATTR_DIRECTORY;
    else if (S_ISREG(st.st_mode))
        attrib |= DOSATTR_ARCHIVE;
    else
        return std::nullopt; // devices, pipes and sockets are not listed
    // "." and ".." are not marked hidden, so asking for directories is enough to list them.
    if (dos_name[0] == '.' && !dot_entry)
        attrib |= DOSATTR_HIDDEN;
    // Read-only means that no write bit is set for owner, group or others; the caller's own rights
    // are not checked.
    if ((st.st_mode & 0222) == 0)
        attrib |= DOSATTR_READONLY;
    // Normal files are always listed; hidden files and directories only
    // when asked for.
    if ((attrib & DOSATTR_HIDDEN) != 0 && (wanted & DOSATTR_HIDDEN) == 0)
        return std::nullopt;
    if ((attrib & DOSATTR_DIRECTORY) != 0 && (wanted & DOSATTR_DIRECTORY) == 0)
        return std::nullopt;

    DosFoundEntry e;
    e.attrib = attrib;
    pack_time(st.st_mtime, e.wr_time, e.wr_date);
    // The DOS field has 32 bits, so a file of 4 GiB or more shows 4,294,967,295 bytes. Directories
    // show 0.
    e.size =
        S_ISREG(st.st_mode)
            ? static_cast<DWORD>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), 0xFFFFFFFFu))
            : 0;
    // An 8.3 name has at most 8 + 1 + 3 = 12 characters, 13 bytes with the terminator.
    std::memcpy(e.name, dos_name.c_str(), dos_name.size() + 1);
    return e;
}

// Reads the whole directory at once, so later changes to it do not disturb a running search. The
// dot entries come first, then the rest in byte order of their DOS names, which is the map's
// order. A directory that cannot be opened gives an empty list.
std::deque<DosFoundEntry> list_directory(const std::string& dir, const pix::DosPattern& pattern,
                                         UINT wanted) {
    std::deque<DosFoundEntry> found;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return found;
    const std::string prefix = dir == "/" ? dir : dir + '/';
    std::map<std::string, Candidate> by_name;
    while (const dirent* e = ::readdir(d)) {
        std::string host_name = e->d_name;
        if (host_name == "." || host_name == "..")
            continue;
        // Host names without a valid 8.3 form are left out, not shortened.
        auto dos_name = pix::dos_short_name(host_name);
        if (!dos_name || !pattern.matches(*dos_name))
            continue;
        auto it = by_name.find(*dos_name);
        if (it != by_name.end() && !better(*dos_name, host_name, it->second.host_name))
            continue;
        Candidate c{host_name, {}};
        // stat follows symbolic links, so a link is listed as its target and a dangling one is
        // skipped. The map changes only after stat succeeds, so a failure here leaves an earlier
        // candidate in place.
        if (::stat((prefix + host_name).c_str(), &c.st) != 0)
            continue;
        by_name.insert_or_assign(*dos_name, std::move(c));
    }
    ::closedir(d);

    // The root has no "." and ".." entries, as in DOS.
    if (dir != "/" && (wanted & DOSATTR_DIRECTORY) != 0) {
        for (const char* dot : {".", ".."}) {
            struct stat st {};
            if (pattern.matches(dot) && ::stat((prefix + dot).c_str(), &st) == 0) {
                if (auto e = entry_of(dot, st, wanted))
                    found.push_back(*e);
            }
        }
    }
    // The filter runs after one host file has been chosen per DOS name, so a winner that is
    // filtered out is not replaced by a rival.
    for (const auto& [dos_name, c] : by_name) {
        if (auto e = entry_of(dos_name, c.st, wanted))
            found.push_back(*e);
    }
    return found;
}

} // namespace

int DosFindFirst(LPCSTR pattern, UINT attrib, DOSFINDDATA* out) {
    if (out == nullptr || pattern == nullptr) {
        pix::set_dos_error(DOSERR_FILE_NOT_FOUND);
        return -1;
    }
    // Cleared before the search can fail, so that a failed call leaves no number for DosFindNext
    // or DosFindClose to use.
    store_id(out, 0);
    std::string dir_part;
    std::string name_part;
    pix::split_last_component(pattern, dir_part, name_part);
    // Wildcards are accepted only in the last component of the path.
    if (dir_part.find_first_of("*?") != std::string::npos) {
        pix::set_dos_error(DOSERR_PATH_NOT_FOUND);
        return -1;
    }
    auto dir = pix::resolve_dos_path(dir_part, pix::PathUse::Directory);
    if (!dir)
        return -1;
    if (!dir->is_dir) {
        pix::set_dos_error(DOSERR_PATH_NOT_FOUND);
        return -1;
    }
    std::deque<DosFoundEntry> found;
    // An empty last component lists nothing and ends as file not found below.
    if (!name_part.empty())
        found = list_directory(dir->host, pix::DosPattern(name_part), attrib);
    if (found.empty()) {
        pix::set_dos_error(DOSERR_FILE_NOT_FOUND);
        return -1;
    }
    // The first entry goes straight to the caller; only the remaining ones are stored under the
    // new search number.
    fill(out, found.front());
    found.pop_front();
    store_id(out, pix::DosSearches::instance().start(std::move(found)));
    return 0;
}

int DosFindNext(DOSFINDDATA* data) {
    if (data == nullptr) {
        pix::set_dos_error(DOSERR_NO_MORE_FILES);
        return -1;
    }
    const uint32_t id = stored_id(data);
    auto entry = id != 0 ? pix::DosSearches::instance().next(id) : std::nullopt;
    if (!entry) {
        // Dropping the number makes further calls on this record end here without asking
        // DosSearches again.
        store_id(data, 0);
        pix::set_dos_error(DOSERR_NO_MORE_FILES);
        return -1;
    }
    fill(data, *entry);
    return 0;
}

void DosFindClose(DOSFINDDATA* data) {
    if (data == nullptr)
        return;
    if (const uint32_t id = stored_id(data); id != 0)
        pix::DosSearches::instance().close(id);
    // With the number gone, a second close of the same record does nothing more.
    store_id(data, 0);
}

unsigned PixTest_DosSearchCount(void) {
    return static_cast<unsigned>(pix::DosSearches::instance().open_count());
}
