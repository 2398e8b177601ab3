// Directory lists: LB_DIR over DosFindFirst and DosFindNext (files as
// they are named, subdirectories as "[NAME]", drives as "[-c-]"), and
// DlgDirList and DlgDirSelect on a dialog's list box.
#include <cctype>
#include <cstring>
#include <string>

#include "pixplat/kernel.h"
#include "user/ctl_classes.h"
#include "user/ctl_common.h"

namespace pix::ctl {

namespace {

constexpr UINT kFileKinds = DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE;
constexpr int kDrives = 26;
constexpr size_t kMaxPath = PIX_PATH_MAX;

void add(HWND list, const std::string& s) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

// The directory part of a pattern, up to and including its last '\' or ':'.
std::string dir_part(const std::string& pattern) {
    const size_t cut = pattern.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
}

bool has_wildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

void list_files(HWND list, UINT attr, const std::string& pattern) {
    DOSFINDDATA fd{};
    const UINT search = attr & (DDL_HIDDEN | DDL_SYSTEM);
    if (DosFindFirst(pattern.c_str(), search, &fd) != 0)
        return;
    do {
        if ((fd.attrib & (DOSATTR_DIRECTORY | DOSATTR_VOLUME)) != 0)
            continue;
        // An exclusive list takes only the files with the kinds asked for.
        if ((attr & DDL_EXCLUSIVE) != 0 && (fd.attrib & attr & kFileKinds) == 0)
            continue;
        add(list, fd.name);
    } while (DosFindNext(&fd) == 0);
}

void list_directories(HWND list, const std::string& dir) {
    bool parent = false;
    DOSFINDDATA fd{};
    if (DosFindFirst((dir + "*.*").c_str(), DOSATTR_DIRECTORY, &fd) == 0) {
        do {
            if ((fd.attrib & DOSATTR_DIRECTORY) == 0 || std::strcmp(fd.name, ".") == 0)
                continue;
            parent = parent || std::strcmp(fd.name, "..") == 0;
            add(list, std::string("[") + fd.name + "]");
        } while (DosFindNext(&fd) == 0);
    }
    // Below the root the way up is listed too.
    char cur[kMaxPath] = "";
    if (!parent && dir.empty() && DosGetCurDir(0, cur, sizeof cur) == 0 && cur[0] != '\0')
        add(list, "[..]");
}

void list_drives(HWND list) {
    char cur[kMaxPath];
    for (int d = 0; d < kDrives; ++d)
        if (DosGetCurDir(d + 1, cur, sizeof cur) == 0)
            add(list, std::string("[-") + static_cast<char>('a' + d) + "-]");
}

// The current directory as a full DOS path ("C:\WORK").
std::string current_directory() {
    char cur[kMaxPath] = "";
    if (DosGetCurDir(0, cur, sizeof cur) != 0)
        cur[0] = '\0';
    return std::string(1, static_cast<char>('A' + DosGetDrive())) + ":\\" + cur;
}

} // namespace

LRESULT list_directory(HWND list, UINT attr, const char* pattern) {
    const std::string p = pattern != nullptr && pattern[0] != '\0' ? pattern : "*.*";
    const LRESULT before = SendMessage(list, LB_GETCOUNT, 0, 0);
    if ((attr & DDL_EXCLUSIVE) == 0 || (attr & kFileKinds) != 0)
        list_files(list, attr, p);
    if ((attr & DDL_DIRECTORY) != 0)
        list_directories(list, dir_part(p));
    if ((attr & DDL_DRIVES) != 0)
        list_drives(list);
    const LRESULT after = SendMessage(list, LB_GETCOUNT, 0, 0);
    return after > before ? after - 1 : LB_ERR;
}

} // namespace pix::ctl

namespace {

// Makes the directory (and drive) of a path current, leaving the rest of
// it as the pattern. A path whose last part names a directory is listed
// with "*.*". Returns false, changing nothing, when the directory does
// not exist.
bool enter_directory(std::string& pattern) {
    if (pattern.empty())
        pattern = "*.*";
    const size_t cut = pattern.find_last_of("\\:");
    std::string dir = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    std::string last = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (!last.empty() && !pix::ctl::has_wildcard(last)) {
        // "SUB", "..", "C:\WORK\SUB": a directory, when it is one.
        DOSFINDDATA fd{};
        const bool dots = last == "." || last == "..";
        bool is_dir = dots;
        if (!dots && DosFindFirst(pattern.c_str(), DOSATTR_DIRECTORY, &fd) == 0) {
            is_dir = (fd.attrib & DOSATTR_DIRECTORY) != 0;
            DosFindClose(&fd);
        }
        if (is_dir) {
            dir = pattern;
            last = "*.*";
        }
    }
    if (last.empty())
        last = "*.*";
    if (!dir.empty()) {
        // "C:" and "C:\" name the root of the drive; a trailing '\'
        // elsewhere is not part of the name.
        std::string target = dir;
        if (target.size() > 1 && target.back() == '\\' && target[target.size() - 2] != ':')
            target.pop_back();
        if (target.size() == 2 && target[1] == ':')
            target += '\\';
        if (DosChDir(target.c_str()) != 0)
            return false;
    }
    pattern = last;
    return true;
}

} // namespace

int DlgDirList(HWND dlg, LPSTR path_spec, int id_list, int id_static, UINT attr) {
    std::string pattern = path_spec != nullptr ? path_spec : "";
    if (!enter_directory(pattern))
        return FALSE;
    // The pattern goes back into the caller's string when it fits there.
    if (path_spec != nullptr && pattern.size() <= std::strlen(path_spec))
        std::memcpy(path_spec, pattern.c_str(), pattern.size() + 1);
    if (id_list != 0) {
        const HWND list = GetDlgItem(dlg, id_list);
        if (list == 0)
            return FALSE;
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        SendMessage(list, LB_DIR, static_cast<WPARAM>(attr),
                    reinterpret_cast<LPARAM>(pattern.c_str()));
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    if (id_static != 0)
        if (const HWND st = GetDlgItem(dlg, id_static))
            SetWindowText(st, pix::ctl::current_directory().c_str());
    return TRUE;
}

BOOL DlgDirSelect(HWND dlg, LPSTR buf, int id_list) {
    if (buf == nullptr)
        return FALSE;
    buf[0] = '\0';
    const HWND list = GetDlgItem(dlg, id_list);
    if (list == 0)
        return FALSE;
    const LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
    const LRESULT len =
        sel == LB_ERR ? LB_ERR : SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    if (len == LB_ERR)
        return FALSE;
    std::string item(static_cast<size_t>(len) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(len));
    std::string out = item;
    BOOL special = FALSE;
    if (item.size() == 5 && item.compare(0, 2, "[-") == 0 && item.compare(3, 2, "-]") == 0) {
        out = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(item[2])))) +
              ":";
        special = TRUE;
    } else if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
        out = item.substr(1, item.size() - 2) + "\\";
        special = TRUE;
    }
    // A DOS name with its backslash at most: longer strings were never
    // a directory list's, and are cut to that size.
    constexpr size_t kMaxName = 13;
    if (out.size() > kMaxName)
        out.resize(kMaxName);
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return special;
}
