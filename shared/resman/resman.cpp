/*
 * The resource manager. Every module compiles this in and so keeps its own
 * list, registry and trace switches; what differs between the modules is
 * defined in each module's own small file (rm_pid_count,
 * rm_valid_pid_default).
 *
 * A tracked block has a resource record (owner's procedure id, size, block
 * handle) and a node of the module's doubly linked list pointing to that
 * record. The list header, the nodes and the records are movable,
 * zero-filled global blocks holding their own handle in their first field;
 * the header stays locked while the list exists, nodes and records are
 * locked only while they are read or changed.
 */
#include "pixora/resman.h"

#include <cstdio>
#include <cstring>

HGLOBAL hCList = 0;
RMListHdr* CList = nullptr;

int16_t rm_debug = 0;
int16_t rm_file = 0;
HFILE f_rmd = HFILE_ERROR;
int16_t rm_display = 0;
int16_t rm_all_pid = 0;
int16_t valid_pids[RM_PID_COUNT];
int16_t pid_off = -1;

uint16_t pids[RM_PID_COUNT];
const char* pid_names[RM_PID_COUNT];

namespace {

struct PidEntry {
    uint16_t pid;
    const char* name;
};

/* The full registry; a module registers its first rm_pid_count entries.
 * Entries 1 and 8 share 0x102: the optimised-gray and the colour renderer
 * own their blocks under one id. */
const PidEntry pid_registry[RM_PID_COUNT] = {
    {0x101, "RenderGray "},
    {0x102, "RenderOptGray "},
    {0x104, "get_histogram "},
    {0x105, "create_ccell "},
    {0x106, "map_colortable "},
    {0x107, "quant "},
    {0x108, "quant_dither "},
    {0x109, "init_histogram "},
    {0x102, "RenderColor "},
    {0x301, "BitmapWndProc "},
    {0x401, "ViewWndProc "},
    {0x501, "PalWndProc "},
    {0x601, "SaveAs "},
    {0x701, "ScanbedWndProc "},
    {0x801, "TransPalette "},
    {0xB01, "CreateGrayFile "},
    {0xB02, "CreateOptGrayFile "},
    {0xB03, "CreateBWFile "},
    {0xB04, "CreateColorFile "},
    {0x201, "OpenScanner "},
    {0x202, "ScanBW "},
    {0x203, "ScanColor "},
    {0x204, "ScanGray "},
    {0x205, "ScanOptGray "},
    {0x901, "PreScan "},
    {0xA01, "ScanSetupDialog "},
    {0xC01, "SetupGammaDialog "},
    {0xD01, "CreatePXfFile "},
    {0xE01, "TmpToScan "},
    {0x902, "PTF "},
    {0xA02, "Setup Scanner "},
    {0x402, "Raw Dlg"},
    {0x206, "SetSlowScan"},
};

constexpr size_t RM_TEXT_SIZE = 128; /* one trace line */

/* Number of registry entries this module registers, kept in range. */
int registered_pids() {
    if (rm_pid_count < 0)
        return 0;
    return rm_pid_count > RM_PID_COUNT ? RM_PID_COUNT : rm_pid_count;
}

/* What a node and its record say, read with both locked briefly. */
struct NodeInfo {
    HGLOBAL resource;
    HGLOBAL next;
    HGLOBAL prev;
    uint16_t pid;
    HGLOBAL memory;
};

/* Returns false when the node or its record cannot be locked. */
bool read_node(HGLOBAL node, NodeInfo* info) {
    auto* n = static_cast<RMNode*>(GlobalLock(node));
    if (n == nullptr)
        return false;
    info->resource = n->resource;
    info->next = n->next;
    info->prev = n->prev;
    GlobalUnlock(node);

    auto* r = static_cast<RMResource*>(GlobalLock(info->resource));
    if (r == nullptr)
        return false;
    info->pid = r->pid;
    info->memory = r->memory;
    GlobalUnlock(info->resource);
    return true;
}

/* Unlinks the node read into info, frees it, unlocks the tracked block as
 * often as its lock count shows, frees the block and then the record.
 * Both neighbours are locked before anything changes, so on a failed lock
 * the list stays as it was and false is returned. */
bool remove_node(HGLOBAL node, const NodeInfo& info) {
    RMNode* prev = nullptr;
    RMNode* next = nullptr;
    if (info.prev != 0) {
        prev = static_cast<RMNode*>(GlobalLock(info.prev));
        if (prev == nullptr)
            return false;
    }
    if (info.next != 0) {
        next = static_cast<RMNode*>(GlobalLock(info.next));
        if (next == nullptr) {
            if (prev != nullptr)
                GlobalUnlock(info.prev);
            return false;
        }
    }

    if (prev != nullptr) {
        prev->next = info.next;
        GlobalUnlock(info.prev);
    } else {
        CList->first = info.next;
    }
    if (next != nullptr) {
        next->prev = info.prev;
        GlobalUnlock(info.next);
    } else {
        CList->last = info.prev;
    }
    CList->count--;
    GlobalFree(node);

    if (info.memory != 0) {
        UINT locks = GlobalFlags(info.memory) & GMEM_LOCKCOUNT;
        while (locks-- > 0)
            GlobalUnlock(info.memory);
        GlobalFree(info.memory);
    }
    GlobalFree(info.resource);
    return true;
}

/* AllocResMem and AllocNCResMem: check_free adds the compaction and the
 * test against the largest free block. */
HGLOBAL alloc_tracked(uint16_t pid, UINT flags, DWORD size, bool check_free) {
    if (CList == nullptr)
        return 0;

    HGLOBAL record = GlobalAlloc(GHND, sizeof(RMResource));
    if (record == 0)
        return 0;
    auto* r = static_cast<RMResource*>(GlobalLock(record));
    if (r == nullptr) {
        GlobalFree(record);
        return 0;
    }
    r->self = record;
    r->pid = pid;
    r->kind = RM_KIND_GLOBAL;

    if (check_free && GlobalCompact(0xFFFFFFFFu) < size) {
        GlobalUnlock(record);
        GlobalFree(record);
        return 0;
    }
    HGLOBAL mem = GlobalAlloc(flags, size);
    if (mem == 0) {
        GlobalUnlock(record);
        GlobalFree(record);
        return 0;
    }
    r->size = size;
    r->memory = mem;
    GlobalUnlock(record);

    /* A block that cannot be tracked is not kept. */
    if (append_node(record, pid) == 0) {
        GlobalFree(mem);
        GlobalFree(record);
        return 0;
    }
    return mem;
}

} // namespace

RMListHdr* create_list(void) {
    /* create_list resets the trace and fills the registry. */
    rm_debug = 0;
    rm_file = 0;
    f_rmd = HFILE_ERROR;
    rm_display = 0;
    rm_all_pid = 0;
    pid_off = -1;
    const int registered = registered_pids();
    for (int i = 0; i < RM_PID_COUNT; ++i) {
        const bool used = i < registered;
        pids[i] = used ? pid_registry[i].pid : 0;
        pid_names[i] = used ? pid_registry[i].name : nullptr;
        valid_pids[i] = used ? rm_valid_pid_default : 0;
    }

    /* A list that already exists is kept: a new header would leave every
     * block tracked so far without an owner. */
    if (CList != nullptr)
        return CList;

    HGLOBAL hdr = GlobalAlloc(GHND, sizeof(RMListHdr));
    if (hdr == 0)
        return nullptr;
    auto* list = static_cast<RMListHdr*>(GlobalLock(hdr));
    if (list == nullptr) {
        GlobalFree(hdr);
        return nullptr;
    }
    list->self = hdr;
    hCList = hdr;
    CList = list;
    return CList;
}

HGLOBAL AllocResMem(uint16_t pid, UINT flags, DWORD size) {
    return alloc_tracked(pid, flags, size, true);
}

HGLOBAL AllocNCResMem(uint16_t pid, UINT flags, DWORD size) {
    return alloc_tracked(pid, flags, size, false);
}

int FreeResMem(HGLOBAL mem) {
    if (CList == nullptr || mem == 0)
        return 0;
    HGLOBAL node = CList->first;
    const uint16_t count = CList->count;
    for (uint16_t i = 0; node != 0 && i < count; ++i) {
        NodeInfo info;
        if (!read_node(node, &info))
            return 0;
        if (info.memory == mem)
            return remove_node(node, info) ? 1 : 0;
        node = info.next;
    }
    return 0;
}

int CleanProcResource(uint16_t pid) {
    if (CList == nullptr)
        return 0;
    HGLOBAL node = CList->first;
    const uint16_t count = CList->count;
    for (uint16_t i = 0; node != 0 && i < count; ++i) {
        NodeInfo info;
        if (!read_node(node, &info))
            break;
        if (info.pid == pid)
            remove_node(node, info);
        node = info.next;
    }
    return 0;
}

void Implode(void) {
    if (CList == nullptr)
        return;
    HGLOBAL node = CList->first;
    const uint16_t count = CList->count;
    for (uint16_t i = 0; node != 0 && i < count; ++i) {
        NodeInfo info;
        if (!read_node(node, &info))
            break;
        remove_node(node, info);
        node = info.next;
    }
    GlobalUnlock(hCList);
    GlobalFree(hCList);
    hCList = 0;
    CList = nullptr;
}

HGLOBAL inst_node(HGLOBAL record, HGLOBAL prev, HGLOBAL next) {
    HGLOBAL node = GlobalAlloc(GHND, sizeof(RMNode));
    if (node == 0)
        return 0;
    auto* n = static_cast<RMNode*>(GlobalLock(node));
    if (n == nullptr) {
        GlobalFree(node);
        return 0;
    }
    n->self = node;
    n->resource = record;
    n->next = next;
    n->prev = prev;
    GlobalUnlock(node);
    return node;
}

int append_node(HGLOBAL record, uint16_t /*pid*/) {
    if (CList == nullptr)
        return 0;
    const HGLOBAL last = CList->last;
    HGLOBAL node = inst_node(record, last, 0);
    if (node == 0)
        return 0;
    if (last == 0) {
        CList->first = node;
    } else {
        auto* n = static_cast<RMNode*>(GlobalLock(last));
        if (n == nullptr) {
            GlobalFree(node);
            return 0;
        }
        n->next = node;
        GlobalUnlock(last);
    }
    CList->last = node;
    CList->count++;
    return 1;
}

HGLOBAL delete_node(HGLOBAL node, uint16_t /*pid*/) {
    if (CList == nullptr || node == 0)
        return 0;
    NodeInfo info;
    if (!read_node(node, &info))
        return 0;
    remove_node(node, info);
    return info.next;
}

void RM_Report(uint16_t pid, const char* text) {
    if (rm_debug == 0)
        return;
    if (use_pid(pid) == 0)
        return;
    /* A trace line is the owner's registry name and the text; in the file
     * it ends with a carriage return and line feed. */
    const char* name = pid_off >= 0 && pid_names[pid_off] != nullptr ? pid_names[pid_off] : "";
    char line[RM_TEXT_SIZE];
    const int len = std::snprintf(line, sizeof line, "%s%s", name, text != nullptr ? text : "");
    if (len < 0)
        return;
    if (rm_file != 0 && f_rmd != HFILE_ERROR) {
        const UINT n = static_cast<UINT>(std::strlen(line));
        if (_lwrite(f_rmd, line, n) != n || _lwrite(f_rmd, "\r\n", 2) != 2)
            rm_file = 0; /* a trace file that cannot be written is given up */
    }
    if (rm_display != 0)
        RMAlert(0, line);
}

int use_pid(uint16_t pid) {
    pid_off = -1;
    const int registered = registered_pids();
    for (int i = 0; i < registered; ++i) {
        if (pids[i] == pid) {
            pid_off = static_cast<int16_t>(i);
            break;
        }
    }
    if (rm_all_pid != 0)
        return 1;
    return pid_off >= 0 && valid_pids[pid_off] != 0 ? 1 : 0;
}

int RMAlert(HWND owner, const char* text) {
    return MessageBox(owner, text, " Message ", MB_OK | MB_ICONASTERISK | MB_SYSTEMMODAL);
}
