/*
 * The resource manager: every working block of global memory is tracked in
 * a doubly linked list with the 16-bit procedure id of its owner, so an
 * owner frees all of its blocks with one call. The application and each
 * driver compile this in and keep their own list.
 */
#ifndef PIXORA_RESMAN_H
#define PIXORA_RESMAN_H

#include <cstdint>

#include "pixplat/api.h"

#pragma pack(push, 1)
/* All three are movable, zero-filled global blocks holding their own handle
 * in the first field. */
struct RMListHdr {
    uint16_t self;
    uint16_t count;
    uint16_t first; /* 0 when empty */
    uint16_t last;  /* 0 when empty */
};
struct RMNode {
    uint16_t self;
    uint16_t resource;
    uint16_t next; /* 0 at the end */
    uint16_t prev; /* 0 at the start */
};
struct RMResource {
    uint16_t self;
    uint16_t pid;
    uint16_t kind; /* always 1: global memory */
    uint32_t size;
    uint16_t memory;
};
#pragma pack(pop)
static_assert(sizeof(RMListHdr) == 8);
static_assert(sizeof(RMNode) == 8);
static_assert(sizeof(RMResource) == 12);

#define RM_KIND_GLOBAL 1
#define RM_PID_COUNT 33 /* registry entries of the full registry */

/* The module's list: its header's handle and a pointer to the header, which
 * stays locked while the list exists. */
extern HGLOBAL hCList;
extern RMListHdr* CList;

/* Trace switches: all 0 after create_list; nothing in the system sets
 * rm_debug, so no trace is produced. */
extern int16_t rm_debug;
extern int16_t rm_file;
extern HFILE f_rmd;
extern int16_t rm_display;
extern int16_t rm_all_pid;
extern int16_t valid_pids[RM_PID_COUNT];
extern int16_t pid_off;

/* The registry of procedure ids and their names, used only by the trace. */
extern uint16_t pids[RM_PID_COUNT];
extern const char* pid_names[RM_PID_COUNT];

/* What differs between the modules' copies, defined once per module: how
 * many registry entries the module registers (the first rm_pid_count; the
 * rest stay 0), and the value create_list gives every valid_pids flag. */
extern const int16_t rm_pid_count;
extern const int16_t rm_valid_pid_default;

RMListHdr* create_list(void);
HGLOBAL AllocResMem(uint16_t pid, UINT flags, DWORD size);
HGLOBAL AllocNCResMem(uint16_t pid, UINT flags, DWORD size);
int FreeResMem(HGLOBAL mem);
int CleanProcResource(uint16_t pid);
void Implode(void);
HGLOBAL inst_node(HGLOBAL record, HGLOBAL prev, HGLOBAL next);
int append_node(HGLOBAL record, uint16_t pid);
HGLOBAL delete_node(HGLOBAL node, uint16_t pid);
void RM_Report(uint16_t pid, const char* text);
int use_pid(uint16_t pid);
int RMAlert(HWND owner, const char* text);

#endif
